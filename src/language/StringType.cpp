#include "language/StringType.h"

StringType::~StringType() = default;

TypeInfo* StringType::arithmeticType(TypeInfo* other) { return other && other->isString() ? other : nullptr; }
