#ifndef QV_LANGUAGE_PARSER_STATEMENTACTIONS_H
#define QV_LANGUAGE_PARSER_STATEMENTACTIONS_H

#include "language/parser/GrammarActions.h"

class BodyNode;
class StmtNode;

// The actions of productions 64 to 123: variable references, statement
// lists, local variables and arrays, assignment, CALL, EXEC, IF, FOR, DO,
// SELECT CASE, EXIT and the check of conditions.
class StatementActions : public GrammarActions {
public:
  explicit StatementActions(ICEYaccClass& parser) : GrammarActions(parser) {}

  void reduce(uint32_t production);

  // Appends a statement to a body; a call of the parent class's Init is
  // allowed only as the first statement of an Init, any other call of an
  // Init not at all (the statement is appended either way).
  void addStatement(BodyNode* body, StmtNode* statement);

  // The variable an element names, as an lvalue on the result.
  void variableReference();

private:
  // An undeclared name: the hint about declaration order only where the
  // file declares the name further down.
  void undefinedName(const ICEYaccStackElement* element);
  void addToCurrentBody(uint32_t index);
  void declareLocal(bool array);
  void assignment();
  void callStatement();
  void execStatement();
  void exitStatement();
  void condition();
  void ifProduction(uint32_t production);
  void forHead(bool withStep);
  // Reports a part of a FOR that is not a number; true when it is one.
  bool numericForPart(const ICEYaccStackElement* part, const char* name);
  void doLoop(uint32_t production);
  void caseProduction(uint32_t production);
  void selectWith(uint32_t selectorIndex, uint32_t selectIndex);
};

#endif
