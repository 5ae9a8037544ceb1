#include "language/IntegerType.h"

IntegerType::~IntegerType() = default;

TypeInfo* IntegerType::arithmeticType(TypeInfo* other) { return other && other->isNumeric() ? other : nullptr; }

TypeInfo* IntegerType::assignType(TypeInfo* source) {
  return source && (source->isBoolean() || source->isNumeric()) ? this : nullptr;
}

TypeInfo* IntegerType::logicalType(TypeInfo* other) { return other && other->isInteger() ? this : nullptr; }
