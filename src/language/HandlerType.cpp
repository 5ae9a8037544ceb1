#include "language/HandlerType.h"

HandlerType::~HandlerType() = default;

TypeInfo* HandlerType::arithmeticType(TypeInfo* other) { return other && other->isHandler() ? this : nullptr; }
