#ifndef QV_LANGUAGE_PARSER_CONTROLSTACK_H
#define QV_LANGUAGE_PARSER_CONTROLSTACK_H

#include <vector>

class BodyNode;
class StmtNode;

// The statements that are open while the parser reads a procedure: the
// procedure node, IF clauses, FOR and DO loops and CASE clauses, innermost
// last. Statements read meanwhile go into the body of the top node.
class ControlStack {
public:
  // The node's enclosing statement becomes the current top.
  void push(StmtNode* node);
  // The top node, removed; none (and the assertion "size() > 0") when the
  // stack is empty.
  StmtNode* pop();
  // Pops down to and including the node when it is on the stack (a
  // statement left open by a syntax error goes with it); else pops one.
  StmtNode* popTo(const StmtNode* node);
  StmtNode* top() const;
  // The body of the top node (assertion "body" when there is none).
  BodyNode* currentBody() const;
  // The innermost node whose text is exactly the given one, or none.
  StmtNode* find(const char* text) const;
  void clear() { mNodes.clear(); }

private:
  std::vector<StmtNode*> mNodes;
};

#endif
