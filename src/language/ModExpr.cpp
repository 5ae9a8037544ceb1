/*
 * Generates the remainder with IREM; the node's own type is integer whatever types its operands
 * have.
 */
#include "language/ModExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeList.h"

ModExpr::ModExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::getInteger(), left, right) {}

ModExpr::~ModExpr() = default;

void ModExpr::genOperator(CodeStream& code) { code.append(OPCODE_IREM->make(nullptr, nullptr)); }
