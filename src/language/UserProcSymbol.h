#ifndef QV_LANGUAGE_USERPROCSYMBOL_H
#define QV_LANGUAGE_USERPROCSYMBOL_H

#include "language/ProcSymbol.h"

class GeneralSymbolTable;

// A sub or function written in ICE, with its local scope.
class UserProcSymbol : public ProcSymbol {
public:
  UserProcSymbol(std::string name, TypeInfo* resultType, int token, GeneralSymbolTable* scope);
  ~UserProcSymbol() override;

  bool isUserProc() const override { return true; }

  GeneralSymbolTable* getScope() const { return mScope; }
  // Takes the scope and appends its variables, in table order, as
  // parameters; a first symbol named "this" (any case) is not one.
  void setScope(GeneralSymbolTable* scope);

private:
  GeneralSymbolTable* mScope = nullptr;
};

#endif
