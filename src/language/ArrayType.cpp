/*
 * Refuses arithmetic on arrays by returning a null result type.
 */
#include "language/ArrayType.h"

ArrayType::~ArrayType() = default;

TypeInfo* ArrayType::arithmeticType(TypeInfo*) { return nullptr; }
