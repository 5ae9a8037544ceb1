#ifndef QV_LANGUAGE_PROCNODE_H
#define QV_LANGUAGE_PROCNODE_H

#include "language/StmtNode.h"

#include <string>

class ClassSymbol;
class ProcSymbol;
class TypeInfo;

// The root of one procedure's tree: the procedure, the class of its stack
// frame and its body.
class ProcNode : public StmtNode {
public:
  // Makes a plain body.
  explicit ProcNode(ProcSymbol* procedure);
  ProcNode(ProcSymbol* procedure, BodyNode* body);
  ~ProcNode() override;

  BodyNode* getBody() override { return mBody; }
  BodyNode* getBodyNode() const { return mBody; }
  // The class named class name + "." + procedure name whose fields are the
  // procedure's variables.
  void setFrameClass(ClassSymbol* frameClass) { mFrameClass = frameClass; }
  ClassSymbol* getFrameClass() const { return mFrameClass; }
  ProcSymbol* getProcSymbol() const { return mProcedure; }
  // None for a sub and an Init procedure.
  virtual TypeInfo* getResultType() const { return nullptr; }

  // The whole method: prologue with its stack frame, body, exit label and
  // return sequence.
  void xgen(CodeStream& code) override;
  // RETURN.
  void xgenexit(CodeStream& code) override;
  void dump(int level) override;

protected:
  void setBody(BodyNode* body) { mBody = body; }

private:
  // The method between the trace lines of xgen.
  void generate(CodeStream& code, const std::string& frameName);

  ProcSymbol* mProcedure;
  ClassSymbol* mFrameClass = nullptr;
  BodyNode* mBody;
};

#endif
