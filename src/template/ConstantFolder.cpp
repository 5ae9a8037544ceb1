/*
 * Shrinks an expression tree in place by computing at compile time what its constants already
 * settle. simplify goes down through calls and operators, and operands are simplified before their
 * parent, so a folded child counts as a constant one level up. Comma lists go to simplifyList,
 * which gathers neighbouring constants into ready-made list values. Other operators go to
 * simplifyOperator, which folds neighbours with foldPair, drops neutral operands and may at last
 * turn the node itself into a constant. What does not fold stays in the tree for the run time.
 */
#include "template/Expression.h"

#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/ObjectCompare.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace kint {

namespace {

// A true result is the integer 1 and a false one is nil; the operand's own value is not kept.
Ref truth(bool value) {
  return value ? Ref(makeInteger(1)) : Ref();
}

bool isText(Object* value) {
  uint8_t kind = kindOf(value);
  return kind == KindNil || kind == KindInteger || kind == KindString;
}

bool same(const std::string& op, const char* text) {
  return strcasecmp(op.c_str(), text) == 0;
}

// Folds two constant operands of an operator; false when the operator (or
// the values) do not fold, so that the run time reports what is wrong.
bool foldPair(const std::string& op, Object* a, Object* b, Ref& result) {
  if (same(op, "OR")) {
    result = truth(!isFalse(a) || !isFalse(b));
    return true;
  }
  if (same(op, "AND")) {
    result = truth(!isFalse(a) && !isFalse(b));
    return true;
  }
  if (op == "=" || op == "!=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
    // The tests match exactly -1, 0 and 1, so another result from compareObjects makes only != and
    // <> true.
    int r = compareObjects(a, b, true);
    bool value = false;
    if (op == "=") value = r == 0;
    if (op == "!=" || op == "<>") value = r != 0;
    if (op == "<") value = r == -1;
    if (op == "<=") value = r == -1 || r == 0;
    if (op == ">") value = r == 1;
    if (op == ">=") value = r == 1 || r == 0;
    result = truth(value);
    return true;
  }
  if (op == "..") {
    result = Ref(makeRange(a, b));
    return true;
  }
  if (op == "&" || op == "||") {
    if (!isText(a) || !isText(b)) return false;
    char bufferA[kTextBufferSize];
    char bufferB[kTextBufferSize];
    size_t lengthA = 0;
    size_t lengthB = 0;
    const char* textA = toText(a, &lengthA, bufferA);
    const char* textB = toText(b, &lengthB, bufferB);
    // An operand whose text has length 0 hands back the other object itself, so an integer there
    // stays an integer instead of becoming a string.
    if (lengthA == 0) {
      result = Ref(b);
    } else if (lengthB == 0) {
      result = Ref(a);
    } else {
      result = Ref(makeConcatenation(textA, lengthA, textB, lengthB));
    }
    return true;
  }
  if (op == "+" || op == "-" || op == "*") {
    int32_t x = 0;
    int32_t y = 0;
    // Operands without a number are left for the run time. The operators / and % do not fold here,
    // since the parser makes them one-operand nodes inside a product.
    if (!digitValue(a, &x) || !digitValue(b, &y)) return false;
    int32_t value = op == "+" ? wrapAdd(x, y) : (op == "-" ? wrapSubtract(x, y) : wrapMultiply(x, y));
    result = Ref(makeInteger(value));
    return true;
  }
  return false;
}

// Tells whether an operand can be dropped without changing the result. For + and * it must be a
// real integer; a string holding the digit is not accepted.
bool isNeutral(const std::string& op, Object* value) {
  if (op == "+") return kindOf(value) == KindInteger && value->mA.mInteger == 0;
  if (op == "*") return kindOf(value) == KindInteger && value->mA.mInteger == 1;
  if (op == "&" || op == "||") return value == nullptr || (kindOf(value) == KindString && value->mA.mLength == 0);
  return false;
}

// A one-operand "/" or "%" node of a product.
bool isDivision(const ExpNode& node) {
  return node.mType == ExpType::Operator && node.mOperands.size() == 1 && (node.mText == "/" || node.mText == "%");
}

// The value comes in as its own Ref because clearing the operands may free the node that held it.
// mTermName is kept: in a => 1 + 2 the node turns into 3 and still carries the name a for the list
// around it.
void becomeConstant(ExpNode& node, Ref value) {
  node.mType = ExpType::Constant;
  node.mValue = std::move(value);
  node.mText.clear();
  node.mOperands.clear();
  node.mPrefix = false;
  node.mPostfix = false;
}

void simplifyList(ExpNode& node) {
  std::vector<ExpTree>& elements = node.mOperands;
  for (ExpTree& element : elements) simplify(element);
  // Going from right to left means the element after this one is already a list cell that can
  // serve as the rest. The list 1, 2, x, 3 becomes (1 2), x, (3): 3 gets a cell, x is passed over,
  // 2 gets a cell, and 1 is put in front of it.
  for (size_t i = elements.size(); i-- > 0;) {
    ExpNode& element = *elements[i];
    if (!element.isConstant() || element.mFolded) continue;
    bool joinNext = i + 1 < elements.size() && elements[i + 1]->isConstant();
    Object* rest = joinNext ? elements[i + 1]->mValue.get() : nullptr;
    if (rest != nullptr && !isList(rest)) rest = nullptr, joinNext = false;
    Ref cell(get_list(element.mTermName.get(), element.mValue.get(), rest));
    element.mValue = cell;
    element.mTermName = Ref();
    // Marks the value as a finished piece of list, which the emitter must join and not wrap again.
    // The term name has moved into the cell.
    element.mFolded = true;
    if (joinNext) elements.erase(elements.begin() + static_cast<long>(i) + 1);
  }
  if (elements.size() == 1 && elements[0]->isConstant()) {
    Ref list = elements[0]->mValue;
    becomeConstant(node, std::move(list));
  }
}

void simplifyOperator(ExpNode& node) {
  std::vector<ExpTree>& operands = node.mOperands;
  for (ExpTree& operand : operands) simplify(operand);
  // Simplifying x / 1 has emptied its division node; removing it leaves the product with x alone.
  operands.erase(std::remove_if(operands.begin(), operands.end(),
                                [](const ExpTree& operand) {
                                  return operand->mType == ExpType::Operator && operand->mText.empty();
                                }),
                 operands.end());
  const std::string& op = node.mText;
  // Addition may be reordered, which lets x + 1 + 2 become 1 + 2 + x and then 3 + x. The partition
  // is stable, so the remaining operands keep their evaluation order. A product is left alone
  // because a / or % node works on all that stands before it.
  if (op == "+") {
    std::stable_partition(operands.begin(), operands.end(), [](const ExpTree& operand) { return operand->isConstant(); });
  }
  for (size_t i = 0; i < operands.size();) {
    if (!operands[i]->isConstant()) {
      ++i;
      continue;
    }
    bool nextConstant = i + 1 < operands.size() && operands[i + 1]->isConstant();
    if (nextConstant) {
      Ref folded;
      if (foldPair(op, operands[i]->mValue.get(), operands[i + 1]->mValue.get(), folded)) {
        // The index stays put after a fold so that the result can meet the next constant: 1 + 2 +
        // 3 becomes 3 + 3 and then 6.
        operands[i]->mValue = folded;
        operands.erase(operands.begin() + static_cast<long>(i) + 1);
        continue;
      }
    }
    // A 1 before a division stays: it is the dividend.
    bool beforeDivision = i + 1 < operands.size() && isDivision(*operands[i + 1]);
    // The size test keeps the last operand, so the node does not end up empty.
    if (!nextConstant && operands.size() > 1 && !beforeDivision && isNeutral(op, operands[i]->mValue.get())) {
      operands.erase(operands.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  if (operands.size() != 1 || !operands[0]->isConstant()) return;
  // Hold the value here, because becomeConstant clears the operand it came from. It also clears
  // the text that op refers to, so op must not be used after that call.
  Ref value = operands[0]->mValue;
  if (isDivision(node)) {
    int32_t divisor = 0;
    if (!digitValue(value.get(), &divisor)) return;
    if (divisor == 0) compileError("division by constant 0");
    // Other divisors stay in the tree even when the dividend is constant: 6 / 2 keeps its two
    // operands and is divided at run time.
    if (divisor != 1) return;
    if (op == "/") {
      node.mText.clear();  // dropped by the enclosing product
      operands.clear();
      return;
    }
    // A remainder by 1 is 0, and as an operand of the enclosing product this 0 multiplies what
    // stands before it: 7 % 1 becomes 7 * 0, which is 0.
    becomeConstant(node, Ref(makeInteger(0)));
    return;
  }
  if (op == "-") {
    int32_t number = 0;
    if (!digitValue(value.get(), &number)) return;
    becomeConstant(node, Ref(makeInteger(wrapSubtract(0, number))));
    return;
  }
  if (same(op, "NOT")) {
    becomeConstant(node, truth(isFalse(value.get())));
    return;
  }
  becomeConstant(node, std::move(value));
}

}  // namespace

// Changes the node behind the pointer and leaves the pointer as it is. A call keeps its node even
// with a constant argument, and an operator whose text is empty is a dropped division that the
// enclosing product removes.
void simplify(ExpTree& tree) {
  ExpNode& node = *tree;
  switch (node.mType) {
    case ExpType::Call:
      for (ExpTree& argument : node.mOperands) simplify(argument);
      return;
    case ExpType::Operator:
      if (node.mText == ",") {
        simplifyList(node);
      } else if (!node.mText.empty()) {
        simplifyOperator(node);
      }
      return;
    default:
      return;
  }
}

}  // namespace kint
