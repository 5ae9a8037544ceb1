/*
 * Makes the "init" procedure's symbol.
 */
#include "language/InitProcSymbol.h"

#include "language/InitProcNode.h"

InitProcSymbol::InitProcSymbol() : UserProcSymbol("init", nullptr, kSubToken, nullptr) {}

InitProcSymbol::~InitProcSymbol() = default;

// The cast is unchecked, so the body must be an InitProcNode.
InitProcNode* InitProcSymbol::getInitNode() const { return static_cast<InitProcNode*>(getBody()); }
