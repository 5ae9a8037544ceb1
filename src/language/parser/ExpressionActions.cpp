/*
 * Turns reduced operator productions into expression nodes on the parser's stack. The dispatcher
 * picks a handler by production number; the handler takes a stack element as the result, reads the
 * operands' nodes and types, checks that the types suit the operator, and stores the new node with
 * its type in that element. Two constant operands of +, -, * and / are normally folded into one
 * constant instead. A missing operand ends an action silently, since its failure was reported
 * earlier, while unsuitable types are reported and leave the result element as it was.
 */
#include "language/parser/ExpressionActions.h"

#include "language/BinCondExpr.h"
#include "language/BinOpExpr.h"
#include "language/ConcatExpr.h"
#include "language/ConstExpr.h"
#include "language/ExpExpr.h"
#include "language/FloatConst.h"
#include "language/IntConst.h"
#include "language/NaryCondExpr.h"
#include "language/NegExpr.h"
#include "language/NotExpr.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"
#include "util/XMsg.h"

namespace {
// Stands in for the operator's own text in the type error, so the message can be told from one
// about a binary minus.
const char kUnaryMinus[] = "Unary Minus";
}

void ExpressionActions::reduce(uint32_t production) {
  switch (production) {
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 129:
      comparison(production);
      break;
    case 130:
    case 131:
    case 132:
      arithmetic(production);
      break;
    case 133:
    case 134:
    case 135:
    case 136:
      division(production);
      break;
    case 137:
      unaryMinus();
      break;
    case 138:
      logicalNot();
      break;
    case 140:
    case 141:
      concatenation(production == 141);
      break;
    // The second argument tells the production that starts a chain (144, 147, 150) from the one
    // that appends to it (143, 146, 149). For a Or b Or c, 144 builds an OrExpr of a and b, then
    // 143 adds c to that same node.
    case 143:
    case 144:
    case 146:
    case 147:
    case 149:
    case 150:
      chain(production, production == 144 || production == 147 || production == 150);
      break;
    // Parentheses add no node: the inner element becomes the result with the node and type it
    // already has.
    case 151:
      takeResult(1);
      break;
    default:
      break;
  }
}

// The class of the constant fixes the type of a folded result. None for other types makes
// arithmetic() build an operator node instead.
ConstExpr* ExpressionActions::makeZeroConstant(const TypeInfo* type) {
  if (type && type->isFloat()) return new FloatConst(0.0f);
  if (type && type->isInteger()) return new IntConst(0);
  return nullptr;
}

// Works on a fresh copy because negate() changes the object it is called on. None also comes back
// when negate() refuses the value; unaryMinus() then reports an error, while arithmetic() falls
// back to a MinusExpr.
ConstExpr* ExpressionActions::negatedConstant(const ConstExpr* constant) {
  ConstExpr* copy = nullptr;
  if (auto integer = dynamic_cast<const IntConst*>(constant)) {
    // A Boolean is held in an IntConst too, so the copy is built by a different constructor for
    // it.
    const bool boolean = integer->getType() && integer->getType()->isBoolean();
    copy = boolean ? new IntConst(1, integer->getValue()) : new IntConst(integer->getValue());
  } else if (auto real = dynamic_cast<const FloatConst*>(constant)) {
    copy = new FloatConst(real->getValue());
  }
  if (copy && copy->negate()) return copy;
  return nullptr;
}

bool ExpressionActions::binaryOperands(Operands& operands) {
  // The result and the left operand share element 0. The left node and type are therefore read out
  // here, before a handler overwrites that element with the new node.
  operands.result = takeResult(0);
  operands.left = exprOf(el(0));
  operands.right = exprOf(el(2));
  operands.leftType = typeOf(el(0));
  operands.rightType = typeOf(el(2));
  return operands.result && operands.left && operands.right;  // else reported where an operand failed
}

void ExpressionActions::incompatible() { error(XMsg("INCOMPATIBLE_TYPES", xarg("operator", textOf(el(1))))); }

void ExpressionActions::comparison(uint32_t production) {
  Operands operands;
  if (!binaryOperands(operands)) return;
  auto [result, left, right, leftType, rightType] = operands;
  TypeInfo* type = leftType && rightType ? leftType->compareType(rightType) : nullptr;
  if (!type) {
    incompatible();
    return;
  }
  ExprNode* node = nullptr;
  switch (production) {
    case 124: node = new EqExpr(type, left, right); break;
    case 125: node = new NeqExpr(type, left, right); break;
    case 126: node = new LtExpr(type, left, right); break;
    case 127: node = new GtExpr(type, left, right); break;
    case 128: node = new LeExpr(type, left, right); break;
    default: node = new GeExpr(type, left, right); break;
  }
  give(result, node);
}

void ExpressionActions::arithmetic(uint32_t production) {
  Operands operands;
  if (!binaryOperands(operands)) return;
  auto [result, left, right, leftType, rightType] = operands;
  TypeInfo* type = leftType && rightType ? leftType->arithmeticType(rightType) : nullptr;
  if (!type || !type->isNumeric()) {
    incompatible();
    return;
  }
  auto leftConstant = dynamic_cast<ConstExpr*>(left);
  auto rightConstant = dynamic_cast<ConstExpr*>(right);
  if (leftConstant && rightConstant) {
    ConstExpr* folded = makeZeroConstant(type);
    // Subtraction is folded as addition of the negated right operand: 5 - 3 becomes 5 + (-3) and
    // gives 2. Only rightConstant is replaced; right still points to the original operand, which
    // the MinusExpr below needs if the negation failed.
    if (production == 131) rightConstant = negatedConstant(rightConstant);
    if (folded && rightConstant) {
      if (production == 132) {
        folded->multiply(leftConstant, rightConstant);
      } else {
        folded->add(leftConstant, rightConstant);
      }
      result->setNode(folded);
      // The type set is the common type of the operands, the one that also chose the class of the
      // folded constant.
      result->setType(type);
      return;
    }
  }
  ExprNode* node = nullptr;
  switch (production) {
    case 130: node = new PlusExpr(type, left, right); break;
    case 131: node = new MinusExpr(type, left, right); break;
    default: node = new TimesExpr(type, left, right); break;
  }
  give(result, node);
}

void ExpressionActions::division(uint32_t production) {
  Operands operands;
  if (!binaryOperands(operands)) return;
  auto [result, left, right, leftType, rightType] = operands;
  // No common type is worked out here: both operands need only be numeric, and the nodes below are
  // built without being passed a type.
  if (!leftType || !rightType || !leftType->isNumeric() || !rightType->isNumeric()) {
    incompatible();
    return;
  }
  ExprNode* node = nullptr;
  auto leftConstant = dynamic_cast<ConstExpr*>(left);
  auto rightConstant = dynamic_cast<ConstExpr*>(right);
  switch (production) {
    case 133:
      if (leftConstant && rightConstant) {
        // The quotient goes into a FloatConst even when both operands are integers, so 6 / 3 folds
        // to a Float constant. Productions 134 to 136 are not folded and get a node even for two
        // constants.
        auto quotient = new FloatConst(0.0f);
        quotient->divide(leftConstant, rightConstant);
        node = quotient;
      } else {
        node = new DivExpr(left, right);
      }
      break;
    case 134: node = new IDivExpr(left, right); break;
    case 135: node = new ModExpr(left, right); break;
    default: node = new ExpExpr(left, right); break;
  }
  give(result, node);
}

void ExpressionActions::unaryMinus() {
  // The sign's element is the result; a negated constant is the operand's
  // element carrying it.
  ICEYaccStackElement* result = takeResult(0);
  ExprNode* operand = exprOf(el(1));
  TypeInfo* type = typeOf(el(1));
  if (!operand) return;  // reported where it failed
  // Constants are handled before the numeric check, so a string constant is reported as
  // INVALID_SIGN_CHANGE, whereas a string expression that is not constant is reported as
  // INCOMPATIBLE_TYPES.
  if (auto constant = dynamic_cast<ConstExpr*>(operand)) {
    if (ConstExpr* negated = negatedConstant(constant)) {
      // This second call moves the result from the sign's element to the operand's. It is made
      // only once the negation has succeeded; otherwise the sign's element stays the result.
      ICEYaccStackElement* operandElement = takeResult(1);
      operandElement->setNode(negated);
      operandElement->setType(negated->getType());
    } else {
      error(XMsg("INVALID_SIGN_CHANGE"));
    }
    return;
  }
  if (!type || !type->isNumeric()) {
    error(XMsg("INCOMPATIBLE_TYPES", xarg("operator", kUnaryMinus)));
    return;
  }
  give(result, new NegExpr(operand));
}

void ExpressionActions::logicalNot() {
  ICEYaccStackElement* result = takeResult(0);
  ExprNode* operand = exprOf(el(1));
  TypeInfo* type = typeOf(el(1));
  if (!operand) return;  // reported where it failed
  if (!type || (!type->isInteger() && !type->isBoolean())) {
    // Element 0 is the operator itself here, so its text names the operator in the message.
    // incompatible() would not do, as it reads element 1, which is the operand.
    error(XMsg("INCOMPATIBLE_TYPES", xarg("operator", textOf(result))));
    return;
  }
  give(result, new NotExpr(type, operand));
}

void ExpressionActions::concatenation(bool start) {
  ICEYaccStackElement* result = takeResult(0);
  ExprNode* right = exprOf(el(2));
  TypeInfo* rightType = typeOf(el(2));
  if (!start) {
    // A chain whose start failed is its left operand, reported already.
    auto chainNode = nodeOf<ConcatExpr>(result);
    if (!chainNode || !right) return;
    // The chain is already a string, so only the new operand is checked. One of another type is
    // reported and left out, and the chain goes on with the operands it has.
    if (rightType && rightType->isString()) {
      chainNode->add(right);
    } else {
      incompatible();
    }
    return;
  }
  ExprNode* left = exprOf(el(0));
  TypeInfo* leftType = typeOf(el(0));
  if (!left || !right) return;  // reported where the operand failed
  // The first pair decides whether this is a concatenation at all: the common type of both
  // operands must be a string.
  TypeInfo* type = leftType && rightType ? leftType->arithmeticType(rightType) : nullptr;
  if (!type || !type->isString()) {
    incompatible();
    return;
  }
  auto node = new ConcatExpr;
  node->add(left);
  node->add(right);
  give(result, node);
}

void ExpressionActions::chain(uint32_t production, bool start) {
  ICEYaccStackElement* result = takeResult(0);
  ExprNode* right = exprOf(el(2));
  TypeInfo* rightType = typeOf(el(2));
  if (!start) {
    auto chainNode = nodeOf<NaryCondExpr>(result);
    // A null chainNode fails all three casts, so this one test covers both a lost chain and a node
    // of another operator.
    const bool sameOperator = (production == 143 && dynamic_cast<OrExpr*>(chainNode)) ||
                              (production == 146 && dynamic_cast<AndExpr*>(chainNode)) ||
                              (production == 149 && dynamic_cast<XorExpr*>(chainNode));
    if (!sameOperator || !right) return;  // its start failed and was reported
    TypeInfo* type = chainNode->getType();
    // The new operand is checked against the type the chain was created with; that type is not
    // recomputed here as operands are added.
    if (type && rightType && type->logicalType(rightType)) {
      chainNode->add(right);
    } else {
      incompatible();
    }
    return;
  }
  ExprNode* left = exprOf(el(0));
  TypeInfo* leftType = typeOf(el(0));
  if (!left || !right) return;  // reported where the operand failed
  TypeInfo* type = leftType && rightType ? leftType->logicalType(rightType) : nullptr;
  if (!type) {
    incompatible();
    return;
  }
  NaryCondExpr* node = nullptr;
  if (production == 144) {
    node = new OrExpr(type);
  } else if (production == 147) {
    node = new AndExpr(type);
  } else {
    node = new XorExpr(type);
  }
  node->add(left);
  node->add(right);
  give(result, node);
}
