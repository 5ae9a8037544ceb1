#ifndef QV_LANGUAGE_PARSER_EXPRESSIONACTIONS_H
#define QV_LANGUAGE_PARSER_EXPRESSIONACTIONS_H

#include "language/parser/GrammarActions.h"

class ConstExpr;

// The actions of productions 124 to 153: comparisons, arithmetic with the
// folding of constant operands, unary minus, Not, the & chain and the
// flattened And, Or and Xor chains, and parentheses. After a type error the
// result keeps an operand's node and type, so the enclosing expression goes
// on with a typed node.
class ExpressionActions : public GrammarActions {
public:
  explicit ExpressionActions(ICEYaccClass& parser) : GrammarActions(parser) {}

  void reduce(uint32_t production);

  // A new constant 0 of a numeric type (Float or Integer); none otherwise.
  static ConstExpr* makeZeroConstant(const TypeInfo* type);
  // A new constant holding the negation of the given one, which stays as it
  // is (it may be the shared value of a named constant); none for a
  // constant that has no negation (a string or NULL).
  static ConstExpr* negatedConstant(const ConstExpr* constant);

private:
  // The two operands of a binary operator (elements 0 and 2); false, with
  // nothing more to report, when one was lost to an earlier error.
  struct Operands {
    ICEYaccStackElement* result = nullptr;
    ExprNode* left = nullptr;
    ExprNode* right = nullptr;
    TypeInfo* leftType = nullptr;
    TypeInfo* rightType = nullptr;
  };
  bool binaryOperands(Operands& operands);

  void comparison(uint32_t production);
  void arithmetic(uint32_t production);
  void division(uint32_t production);
  void unaryMinus();
  void logicalNot();
  void concatenation(bool start);
  void chain(uint32_t production, bool start);
  void incompatible();
};

#endif
