#ifndef QV_LANGUAGE_DOTLVALUE_H
#define QV_LANGUAGE_DOTLVALUE_H

#include "language/LvalueExpr.h"

class VarSymbol;

// A data member of an object: object.member.
class DotLvalue : public LvalueExpr {
public:
  DotLvalue(ExprNode* object, VarSymbol* member);
  ~DotLvalue() override;

  ExprNode* getObject() const { return mObject; }
  VarSymbol* getMember() const { return mMember; }
  bool hasSideEffects() const override { return mObject->hasSideEffects(); }

  // The object, then the member's instruction.
  void xgen(CodeStream& code) override;
  void xgenl(CodeStream& code) override;
  void xgenset(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mObject;
  VarSymbol* mMember;
};

#endif
