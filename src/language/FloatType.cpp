#include "language/FloatType.h"

FloatType::~FloatType() = default;

TypeInfo* FloatType::arithmeticType(TypeInfo* other) { return other && other->isNumeric() ? this : nullptr; }
