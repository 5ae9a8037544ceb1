/*
 * Runs code generation for tree nodes through three drivers that share one wrapper. The wrapper
 * traces entry and exit and marks the stream with the emitting node, then calls the node's own
 * xgen, xgenl or xgenset. Nodes generate their children through the drivers too, so traces nest as
 * the tree does.
 */
#include "language/TreeNode.h"

#include "language/CodeStream.h"
#include "language/LvalueExpr.h"
#include "util/ErrorLog.h"

#include <typeinfo>

TreeNode::TreeNode(const TreeNode& other)
    : Dumpable<'T'>(other), HeapTracker(other), mEnclosing(other.mEnclosing), mEgi(other.mEgi), mText(other.mText) {}

TreeNode::~TreeNode() = default;

// Null matches nothing, not even a node without text.
bool TreeNode::textEquals(const char* text) const { return text && mText == text; }

const char* TreeNode::className() const {
  // A class at namespace scope has the name after its length prefix.
  const char* name = typeid(*this).name();
  while (*name >= '0' && *name <= '9') ++name;
  return name;
}

std::ostream& TreeNode::listing() { return dumpStream.getStream(); }

debugstream codeGenTrace;

void TreeNode::xgen(CodeStream& code) { code.commentLine(std::string(className()) + "::gen not yet implemented"); }

void TreeNode::xgenexit(CodeStream&) {}

namespace {

// Runs one driver step: the entry and leave trace lines one indent step
// deeper, the node and driver as the stream's current emitter meanwhile.
template <class Step>
void drive(TreeNode& node, CodeStream& code, const char* driver, Step step) {
  const std::string name = std::string(node.className()) + "::" + driver;
  IndentScope scope;
  std::ostream& trace = codeGenTrace.getStream();
  trace << scope.entryIndent() << "Entering " << name << std::endl;
  // Drivers nest, so the parent's mark is put back once a child is done; code the parent appends
  // later is then credited to it.
  const CodeStream::Emitter saved = code.getCurrentEmitter();
  code.setCurrentEmitter(node.className(), driver);
  step();
  code.setCurrentEmitter(saved);
  trace << scope.entryIndent() << "Leaving  " << name << std::endl;
}

// Gives null after reporting a node that is not an lvalue, and the drivers then emit nothing for
// it.
LvalueExpr* asLvalue(TreeNode& node) {
  auto lvalue = dynamic_cast<LvalueExpr*>(&node);
  if (!lvalue) ErrorLog::suspend("codegen", __LINE__, "node is an lvalue");
  return lvalue;
}

}  // namespace

void TreeNode::gen(CodeStream& code) {
  drive(*this, code, "gen", [&] { xgen(code); });
}

void TreeNode::genl(CodeStream& code) {
  drive(*this, code, "genl", [&] {
    if (LvalueExpr* lvalue = asLvalue(*this)) lvalue->xgenl(code);
  });
}

void TreeNode::genset(CodeStream& code) {
  drive(*this, code, "genset", [&] {
    if (LvalueExpr* lvalue = asLvalue(*this)) lvalue->xgenset(code);
  });
}
