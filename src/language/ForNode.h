#ifndef QV_LANGUAGE_FORNODE_H
#define QV_LANGUAGE_FORNODE_H

#include "language/BodyNode.h"
#include "language/StmtNode.h"

class ExprNode;
class LvalueExpr;

// FOR var = start TO final [STEP step] ... NEXT; no step means 1. The parts
// are set when the loop's end is read.
class ForNode : public StmtNode {
public:
  ForNode() = default;
  ~ForNode() override;

  void setParts(LvalueExpr* variable, ExprNode* start, ExprNode* final, ExprNode* step);
  LvalueExpr* getVariable() const { return mVariable; }
  ExprNode* getStart() const { return mStart; }
  ExprNode* getFinal() const { return mFinal; }
  ExprNode* getStep() const { return mStep; }
  BodyNode* getBody() override { return &mBody; }

  void xgen(CodeStream& code) override;
  // Discards the step, the final value and the variable's reference.
  void xgenexit(CodeStream& code) override;
  void dump(int level) override;

private:
  LvalueExpr* mVariable = nullptr;
  ExprNode* mStart = nullptr;
  ExprNode* mFinal = nullptr;
  ExprNode* mStep = nullptr;
  BodyNode mBody;
};

#endif
