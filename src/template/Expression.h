#ifndef QV_TEMPLATE_EXPRESSION_H
#define QV_TEMPLATE_EXPRESSION_H

#include "template/BlockAllocator.h"
#include "template/OpcodeNode.h"
#include "template/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kint {

enum class ExpType : uint8_t {
  Constant = 1,  // mValue: the value (may be nil)
  Variable = 2,  // mValue: the variable symbol
  Operator = 3,  // mText: the operator as written; mOperands
  Tag = 4,       // mValue: the name as a string; only as an operand of "."
  Call = 5,      // mText: the function name; mOperands: the argument, or none
  ArgList = 6,
};

struct ExpNode;
using ExpTree = std::unique_ptr<ExpNode>;

// A node of an expression tree; a node owns its operands and values.
struct ExpNode {
  explicit ExpNode(ExpType type) : mType(type) {}
  static void* operator new(std::size_t size) { return allocBlock(size, "EXP_NODE"); }
  static void operator delete(void* block, std::size_t size) { freeBlock(block, size, "EXP_NODE"); }

  ExpType mType;
  Ref mValue;
  std::string mText;
  Ref mTermName;  // the name written before "=>", or nil
  std::vector<ExpTree> mOperands;
  bool mPrefix = false;   // unary "-", NOT, dereferencing "*"
  bool mPostfix = false;  // a postfix "++" or "--"
  bool mFolded = false;   // a list element folded into a constant list

  bool isConstant() const { return mType == ExpType::Constant; }
  bool isOperator(const char* text) const;
};

ExpTree makeConstant(Ref value);

// Expressions nest at most this deep (parentheses, calls, conditionals,
// assignments, and so the lists of list files); deeper is the compile error
// "expression nested more than 256 deep".
constexpr int kMaxExpressionDepth = 256;

// The three parse operations; each returns a simplified tree.
ExpTree parseExpression();  // the full expression, with lists and names
ExpTree parseChoices();     // a comma list without named terms, from the range level
ExpTree parseValue();       // one value from the range level, no lists
// One term between the given bracket characters.
ExpTree parseTerm(char open, char close);

// The constant folder.
void simplify(ExpTree& tree);

// Appends the tree's opcodes at the tail, stamped with the position.
void exp_code(OpcodeNode**& tail, const SourcePosition& position, const ExpNode& tree);
void compileExpression(OpcodeNode**& tail, const SourcePosition& position, ExpTree tree);

// The tree dump of the expression traces.
void dumpExpression(const ExpNode& tree, std::ostream& stream, int level = 0);

}  // namespace kint

#endif
