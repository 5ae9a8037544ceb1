#ifndef QV_LANGUAGE_TREENODE_H
#define QV_LANGUAGE_TREENODE_H

#include "language/Dumpable.h"
#include "language/HeapTracker.h"
#include "util/debugstream.h"

#include <ostream>
#include <string>

class CodeStream;
class ExitGenInfo;

// The code generator's trace of driver calls: the null stream unless set.
extern debugstream codeGenTrace;

// A node of a procedure's syntax tree. Nodes belong to the compilation's
// arena (HeapTracker): a node never deletes another, and every node made
// with new is freed by HeapTracker::deleteAll when the compilation ends.
// Code is generated through the drivers gen, genl and genset, which trace
// the call and mark the code stream with the node that emits.
class TreeNode : public Dumpable<'T'>, public HeapTracker {
public:
  TreeNode() = default;
  ~TreeNode() override;
  TreeNode& operator=(const TreeNode&) = delete;

  // The listing of the node and its subtree on the listing stream.
  void dump(int level) override = 0;
  // Appends the node's code. The default appends a comment line naming the
  // class and "::gen not yet implemented".
  virtual void xgen(CodeStream& code);
  // Appends the code that leaves the statement before its end; nothing by
  // default.
  virtual void xgenexit(CodeStream& code);

  // The drivers: the node's value (gen), the reference to an lvalue
  // (genl), the store of the value on the stack into an lvalue (genset).
  void gen(CodeStream& code);
  void genl(CodeStream& code);
  void genset(CodeStream& code);

  // The statement that enclosed the node when it was opened; leads out to
  // the procedure node.
  TreeNode* getEnclosing() const { return mEnclosing; }
  void setEnclosing(TreeNode* enclosing) { mEnclosing = enclosing; }
  // The exit record of a statement while its code is generated.
  ExitGenInfo* getEgi() const { return mEgi; }
  void setEgi(ExitGenInfo* egi) { mEgi = egi; }
  // The keyword a loop header or procedure head was written with.
  const std::string& getText() const { return mText; }
  void setText(const char* text) { mText = text ? text : ""; }
  // Same length and same bytes; case counts.
  bool textEquals(const char* text) const;

  // The node's run-time class name, for trace lines and comment lines;
  // nodes made from an operator's row answer with the operator's node name.
  virtual const char* className() const;

protected:
  // A copy takes the enclosing statement, exit record and text.
  TreeNode(const TreeNode& other);
  // The listing stream.
  static std::ostream& listing();

private:
  TreeNode* mEnclosing = nullptr;
  ExitGenInfo* mEgi = nullptr;
  std::string mText;
};

#endif
