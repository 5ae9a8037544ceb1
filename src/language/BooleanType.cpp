#include "language/BooleanType.h"

BooleanType::~BooleanType() = default;

TypeInfo* BooleanType::arithmeticType(TypeInfo*) { return nullptr; }

TypeInfo* BooleanType::assignType(TypeInfo* source) {
  return source && (source->isBoolean() || source->isInteger()) ? this : nullptr;
}

TypeInfo* BooleanType::logicalType(TypeInfo* other) { return other && other->isBoolean() ? this : nullptr; }
