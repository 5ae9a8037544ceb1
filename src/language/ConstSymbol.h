#ifndef QV_LANGUAGE_CONSTSYMBOL_H
#define QV_LANGUAGE_CONSTSYMBOL_H

#include "language/Symbol.h"

class ExprNode;

// A named constant: one value expression shared by every use of the name.
// Its type is the expression's.
class ConstSymbol : public Symbol {
public:
  ConstSymbol(std::string name, ExprNode* value, int token);
  ~ConstSymbol() override;

  ExprNode* getValue() const { return mValue; }

private:
  ExprNode* mValue;
};

#endif
