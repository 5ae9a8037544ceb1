#ifndef QV_LANGUAGE_PARSER_PRIMARYACTIONS_H
#define QV_LANGUAGE_PARSER_PRIMARYACTIONS_H

#include "language/parser/GrammarActions.h"

// The actions of productions 154 to 219: built-in functions, HBOUND,
// variables, array elements, members of the own object and, through a
// dot, of others, THIS and SUPER, named constants, calls with their
// argument lists, handler values, NEW and the literals.
class PrimaryActions : public GrammarActions {
public:
  explicit PrimaryActions(ICEYaccClass& parser) : GrammarActions(parser) {}

  void reduce(uint32_t production);

  // The call of a built-in function on the result: a symbol of its own,
  // the arguments given (last first in the list), their types checked.
  void makeBuiltinCall(const char* name, const char* argLetters, int number, TypeInfo* resultType, ExprNode* a1,
                       ExprNode* a2, ExprNode* a3);

private:
  void builtin(uint32_t production);
  void hbound();
  void ownMember();
  void subscript(bool byName);
  void memberPrefix();
  // Removes the member table the prefix opened; whether it was closed.
  bool closeMemberScope();
  void dotMember();
  void dotProcedure();
  void ownProcedure();
  void procedureName(bool function);
  void call();
  void handlerValue();
  void thisObject(bool super);
  void newObject(bool withArguments);
  void namedConstant();
  void literal(uint32_t production);
  void number(uint32_t production);
  void argumentList(bool start);
  void privacyCheck(bool closed, const Symbol* member);
};

#endif
