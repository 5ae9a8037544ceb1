#include "language/TypeInfo.h"
#include "language/UserType.h"

TypeInfo::~TypeInfo() = default;
UserType::~UserType() = default;
