/*
 * Builds the symbol, with a null type when there is no value.
 */
#include "language/ConstSymbol.h"

#include "language/ExprNode.h"

ConstSymbol::ConstSymbol(std::string name, ExprNode* value, int token)
    : Symbol(std::move(name), value ? value->getType() : nullptr, token), mValue(value) {}

ConstSymbol::~ConstSymbol() = default;
