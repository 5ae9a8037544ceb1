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
  // The head line, the scope's symbols, the procedure's tree and an
  // "end" line.
  void dump(int level) override;

  GeneralSymbolTable* getScope() const { return mScope; }
  // Takes the scope and appends its variables, in table order, as
  // parameters; a first symbol named "this" (any case) is not one.
  void setScope(GeneralSymbolTable* scope);

private:
  GeneralSymbolTable* mScope = nullptr;
};

#endif
