/*
 * Turns a simplified expression tree into opcodes appended at the tail of a program, and prints
 * trees for the traces. ExpressionEmitter::code chooses by node type and calls itself for the
 * operands, so the code of the operands comes before the opcode that uses them. It relies on
 * shapes the parser and folder produce: sums and products are flat operand rows in which
 * subtraction, division and modulo are one-operand nodes, and constant pieces of a list are marked
 * as folded. A node that fits no case ends in a fatal error. dumpExpression walks the same tree
 * but emits nothing.
 */
#include "template/Expression.h"

#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeTable.h"
#include "template/ValuePrinter.h"

#include <ostream>
#include <strings.h>

namespace kint {

namespace {

// Emits code for a stack machine. mTail refers to the caller's own tail pointer, so appended nodes
// are seen there at once. The position is held by reference as well and must outlive the emitter.
class ExpressionEmitter {
public:
  ExpressionEmitter(OpcodeNode**& tail, const SourcePosition& position) : mTail(tail), mPosition(position) {}

  void code(const ExpNode& node);

private:
  void op(Op code) { emit(mTail, mPosition, opcode(code)); }
  void with(Op code, Object* operand) { emitWithOperand(mTail, mPosition, opcode(code), operand); }
  // Emits a jump to a target whose place is not known yet. The target must later be given to
  // place, which fixes it at the current tail.
  void to(Op code, Object* target) { emit_unresolved(mTail, mPosition, opcode(code), target); }
  void place(Object* target) { placeTarget(target, mTail); }
  static Ref newTarget(const char* name) { return Ref(makeSymbol(name, SymbolUnresolved)); }

  // Checks the lower bound before operands are indexed. The routine name appears just in the
  // message and need not be that of a C++ function.
  static void require(const char* routine, const ExpNode& node, size_t needed) {
    if (node.mOperands.size() < needed) {
      error("%s was passed node \"%s\" with only %d of required %d args", routine, node.mText,
            static_cast<int>(node.mOperands.size()), static_cast<int>(needed));
    }
  }

  void call(const ExpNode& node);
  void operatorNode(const ExpNode& node);
  void list(const ExpNode& node);

  OpcodeNode**& mTail;
  const SourcePosition& mPosition;
};

struct Operation {
  const char* mText;
  Op mCode;
};

// Compound assignments and comparisons: the operator and its opcode.
const Operation kCompoundAssignments[] = {
    {"+=", Op::ADD}, {"-=", Op::SUBTRACT}, {"&=", Op::CAT_STRING},
    {"/=", Op::DIVIDE}, {"*=", Op::MULTIPLY}, {",=", Op::CAT_LIST},
};
const Operation kComparisons[] = {
    {"=", Op::TEST_EQ}, {"!=", Op::TEST_NE}, {"<>", Op::TEST_NE}, {"<", Op::TEST_LT},
    {"<=", Op::TEST_LE}, {">=", Op::TEST_GE}, {">", Op::TEST_GT},
};

// Compares the text exactly, which suits operators made of signs; the word operators are compared
// elsewhere without regard to case. Returns null when the table has no such operator.
const Operation* findOperation(const Operation* table, size_t count, const std::string& text) {
  for (size_t i = 0; i < count; ++i) {
    if (text == table[i].mText) return &table[i];
  }
  return nullptr;
}

void ExpressionEmitter::code(const ExpNode& node) {
  switch (node.mType) {
    case ExpType::Constant:
    case ExpType::Variable:
      // For a variable the operand is its symbol, so the same code also serves as the target of an
      // assignment.
      with(Op::PUSH, node.mValue.get());
      return;
    case ExpType::ArgList:
      op(Op::GET_ARGLIST);
      return;
    case ExpType::Call:
      call(node);
      return;
    case ExpType::Operator:
      operatorNode(node);
      return;
    default:
      // A tag ends up here unless it is a later operand of a path, where operatorNode handles it
      // without calling code.
      error("bad expression node type %u in exp_code", static_cast<unsigned>(node.mType));
  }
}

// A called function gets exactly one argument value, which is nil for empty brackets. Several
// written arguments are already one list node.
void ExpressionEmitter::call(const ExpNode& node) {
  if (node.mOperands.empty()) {
    with(Op::PUSH, nullptr);
  } else {
    code(*node.mOperands[0]);
  }
  emitCall(mTail, mPosition, node.mText.c_str());
}

void ExpressionEmitter::list(const ExpNode& node) {
  require("nary_code", node, 1);
  size_t count = node.mOperands.size();
  // The list is built from its end, so its elements are also evaluated from right to left. For (1
  // 2), x, (3) the code pushes (3), pushes x and adds it in front with RCONS, then pushes (1 2)
  // and joins it.
  for (size_t i = count; i-- > 0;) {
    const ExpNode& element = *node.mOperands[i];
    bool last = i + 1 == count;
    code(element);
    if (element.mFolded) {
      if (!last) {
        // The folded piece was pushed last and lies above the rest of the list, so the two change
        // places to be joined in written order.
        op(Op::SWAP);
        op(Op::CAT_LIST);
      }
    } else {
      // The last element starts the list and earlier ones are put in front of it. The operand is
      // the term name, or nil for an unnamed element.
      with(last ? Op::MAKE_LIST : Op::RCONS, element.mTermName.get());
    }
  }
}

void ExpressionEmitter::operatorNode(const ExpNode& node) {
  const std::string& text = node.mText;
  const std::vector<ExpTree>& operands = node.mOperands;
  if (text == ":=") {
    require("assign_code", node, 2);
    code(*operands[0]);
    code(*operands[1]);
    op(Op::ASSIGN_);
    return;
  }
  // The target is evaluated once and duplicated, so side effects in a subscript happen once. For x
  // += 1 the code is PUSH x, DUPLICATE, PUSH 1, ADD, ASSIGN_.
  if (const Operation* compound = findOperation(kCompoundAssignments, std::size(kCompoundAssignments), text)) {
    require("assign_code", node, 2);
    code(*operands[0]);
    op(Op::DUPLICATE);
    code(*operands[1]);
    op(compound->mCode);
    op(Op::ASSIGN_);
    return;
  }
  if (text == "?") {
    require("exp_code", node, 3);
    // The code runs condition, JUMP_FALSE to second, first value, GOTO end, second value. Just one
    // of the two values is computed, and both ways meet at end.
    Ref second = newTarget("conditional second value");
    Ref end = newTarget("conditional end");
    code(*operands[0]);
    to(Op::JUMP_FALSE, second.get());
    code(*operands[1]);
    to(Op::GOTO, end.get());
    place(second.get());
    code(*operands[2]);
    place(end.get());
    return;
  }
  // A test stands between each two operands and leads to one common end, so a OR b OR c becomes a,
  // BREAK_OR, b, BREAK_OR, c. Later operands can thus be skipped.
  bool isOr = strcasecmp(text.c_str(), "OR") == 0;
  if (isOr || strcasecmp(text.c_str(), "AND") == 0) {
    require("nary_code", node, 1);
    Ref end = newTarget(isOr ? "OR end" : "AND end");
    code(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      to(isOr ? Op::BREAK_OR : Op::BREAK_AND, end.get());
      code(*operands[i]);
    }
    place(end.get());
    return;
  }
  if (strcasecmp(text.c_str(), "NOT") == 0) {
    require("unary_code", node, 1);
    code(*operands[0]);
    op(Op::NOT);
    return;
  }
  if (const Operation* test = findOperation(kComparisons, std::size(kComparisons), text)) {
    require("binary_code", node, 2);
    code(*operands[0]);
    code(*operands[1]);
    op(test->mCode);
    return;
  }
  if (text == ",") {
    list(node);
    return;
  }
  if (text == "..") {
    require("binary_code", node, 2);
    code(*operands[0]);
    code(*operands[1]);
    op(Op::RANGE);
    return;
  }
  if (text == "&" || text == "||") {
    require("nary_code", node, 1);
    code(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      code(*operands[i]);
      op(Op::CAT_STRING);
    }
    return;
  }
  if (text == "+") {
    require("nary_code", node, 1);
    code(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      const ExpNode& operand = *operands[i];
      // A one-operand minus after the first place becomes a subtraction: a - b is PUSH a, PUSH b,
      // SUBTRACT. In first place the minus is coded as a node of its own and gives NEGATE.
      if (operand.isOperator("-") && operand.mOperands.size() == 1) {
        code(*operand.mOperands[0]);
        op(Op::SUBTRACT);
      } else {
        code(operand);
        op(Op::ADD);
      }
    }
    return;
  }
  if (text == "-") {
    require("unary_code", node, 1);
    code(*operands[0]);
    op(Op::NEGATE);
    return;
  }
  // The dereference and the product share the same text and differ in mPrefix, so this test must
  // come before the one for the product.
  if (text == "*" && node.mPrefix) {
    require("unary_code", node, 1);
    code(*operands[0]);
    op(Op::DEREFERENCE);
    return;
  }
  if (text == "*") {
    require("nary_code", node, 1);
    code(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      const ExpNode& operand = *operands[i];
      // A division applies to the whole result so far: a / b * c gives a, b, DIVIDE, c, MULTIPLY.
      // A product left with one operand by the folder, as after x / 1, emits just that operand.
      if (operand.isOperator("/") && operand.mOperands.size() == 1) {
        code(*operand.mOperands[0]);
        op(Op::DIVIDE);
      } else if (operand.isOperator("%") && operand.mOperands.size() == 1) {
        code(*operand.mOperands[0]);
        op(Op::MODULO);
      } else {
        code(operand);
        op(Op::MULTIPLY);
      }
    }
    return;
  }
  if (text == "++" || text == "--") {
    require("unary_code", node, 1);
    code(*operands[0]);
    bool up = text == "++";
    // The postfix and prefix forms differ in mPostfix alone; the parser does not set mPrefix for
    // the prefix form.
    op(node.mPostfix ? (up ? Op::LOOK_INC : Op::LOOK_DEC) : (up ? Op::INCREMENT : Op::DECREMENT));
    return;
  }
  if (text == ".") {
    require("nary_code", node, 1);
    code(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i) {
      const ExpNode& operand = *operands[i];
      // A written name is looked up as a tag and needs no code of its own, while a bracketed step
      // is computed first and then used as a subscript. So a.b(2) gives a, TAG_SEARCH b, PUSH 2,
      // SUBSCRIPT.
      if (operand.mType == ExpType::Tag) {
        with(Op::TAG_SEARCH, operand.mValue.get());
      } else {
        code(operand);
        op(Op::SUBSCRIPT);
      }
    }
    return;
  }
  // An operator with empty text also ends here, so the folder's dropped divisions must be gone
  // from the tree by now.
  error("bad operator \"%s\" in expression node", text);
}

void indent(std::ostream& stream, int level) {
  for (int i = 0; i < level; ++i) stream << "    ";
}

}  // namespace

// Leaves the tree with the caller. The emitter is a temporary, so the references it holds need to
// last just for this call.
void exp_code(OpcodeNode**& tail, const SourcePosition& position, const ExpNode& tree) {
  ExpressionEmitter(tail, position).code(tree);
}

// Takes the tree over and frees it on return.
void compileExpression(OpcodeNode**& tail, const SourcePosition& position, ExpTree tree) {
  exp_code(tail, position, *tree);
}

// Prints one line per node, with operands one level deeper. Term names and the prefix, postfix and
// folded marks are not shown, so ++x and x++ look alike.
void dumpExpression(const ExpNode& node, std::ostream& stream, int level) {
  indent(stream, level);
  switch (node.mType) {
    case ExpType::Constant:
      stream << "constant  => ";
      printValue(node.mValue.get(), stream);
      stream << "\n";
      return;
    case ExpType::Variable:
      // mName may be read from the value only when it is a symbol, so its kind is checked first.
      if (kindOf(node.mValue.get()) != KindSymbol) {
        printFormatted(stream, "<<bad variable type (%u, %u)>>\n", kindOf(node.mValue.get()),
                       symbolTypeOf(node.mValue.get()));
        return;
      }
      printFormatted(stream, "variable  => %s\n", node.mValue.get()->mA.mName);
      return;
    case ExpType::Operator:
      printFormatted(stream, "operator  => %s\n", node.mText);
      for (const ExpTree& operand : node.mOperands) dumpExpression(*operand, stream, level + 1);
      return;
    case ExpType::Tag:
      stream << "tag       => ";
      printValue(node.mValue.get(), stream);
      stream << "\n";
      return;
    case ExpType::Call:
      printFormatted(stream, "function  => %s\n", node.mText);
      for (const ExpTree& operand : node.mOperands) dumpExpression(*operand, stream, level + 1);
      return;
    case ExpType::ArgList:
      stream << "reference => arglist\n";
      return;
  }
  // All the named types have returned above; just a value outside the enumeration gets this far.
  printFormatted(stream, "Expression item of type %u not identified\n", static_cast<unsigned>(node.mType));
}

}  // namespace kint
