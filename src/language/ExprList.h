#ifndef QV_LANGUAGE_EXPRLIST_H
#define QV_LANGUAGE_EXPRLIST_H

#include "language/TreeNode.h"

#include <vector>

class ExprNode;

// An ordered list of expressions: call arguments (last argument first),
// CASE values, the operands of AND, OR, XOR and concatenation. Users
// generate the elements.
class ExprList : public TreeNode {
public:
  using List = std::vector<ExprNode*>;

  ExprList() = default;
  // Copies the element pointers, not the elements.
  ExprList(const ExprList& other) = default;
  ~ExprList() override;

  void add(ExprNode* expression) { mList.push_back(expression); }
  void addFirst(ExprNode* expression) { mList.insert(mList.begin(), expression); }
  int size() const { return static_cast<int>(mList.size()); }
  bool empty() const { return mList.empty(); }
  List::const_iterator begin() const { return mList.begin(); }
  List::const_iterator end() const { return mList.end(); }
  List::const_reverse_iterator rbegin() const { return mList.rbegin(); }
  List::const_reverse_iterator rend() const { return mList.rend(); }
  // Whether any element has side effects.
  bool anySideEffects() const;

  // Appends nothing.
  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  List mList;
};

#endif
