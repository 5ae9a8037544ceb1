#include "language/NullType.h"

NullType::~NullType() = default;

TypeInfo* NullType::arithmeticType(TypeInfo*) { return nullptr; }
