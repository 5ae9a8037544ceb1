#ifndef QV_LANGUAGE_PARSER_DECLARATIONACTIONS_H
#define QV_LANGUAGE_PARSER_DECLARATIONACTIONS_H

#include "language/parser/GrammarActions.h"

#include <string>

class ProcSymbol;
class UserProcSymbol;

// The actions of productions 1 to 63: named constants, class headers and
// ends (with the implicit Init and Destroy code and the member IDs),
// member variables and arrays, PRIVATE, procedure heads and ends,
// parameters and type clauses.
class DeclarationActions : public GrammarActions {
public:
  explicit DeclarationActions(ICEYaccClass& parser) : GrammarActions(parser) {}

  void reduce(uint32_t production);

  // Enters a procedure of the current class with its parameter table: its
  // symbol (the class's Init for the name init in any case), its scope on
  // the scope stack, its node on the control stack and the prologue that
  // copies THIS and the parameters into the frame.
  UserProcSymbol* declareProcedure(const std::string& name, TypeInfo* resultType, GeneralSymbolTable* params);

private:
  void declareConstant(bool negated);
  void declareClass(bool open);
  void declareSubclass();
  void enterClass(ClassSymbol* symbol);
  void endClass(bool complete);
  void completeInit(ClassSymbol* symbol);
  void generateInit(ClassSymbol* symbol);
  void completeDestroy(ClassSymbol* symbol);
  // The procedure of that name that the base class has or inherits; none,
  // with the trace of why, when there is none.
  ProcSymbol* baseProcedure(ClassSymbol* symbol, const char* name, const char* missing);
  bool memberIsNew(const std::string& name);
  void declareMember(bool array);
  void openParameters();
  void declareParameter();
  void procedureHead(uint32_t production);
  void procedureEnd();
  void endProcedureStatements();
  void findClassType();

  // A new parameter table inside the innermost scope holding THIS.
  GeneralSymbolTable* newParameterTable();
  // A frame class over a procedure's table, entered into the class table.
  ClassSymbol* makeFrameClass(const std::string& name, GeneralSymbolTable* table);
};

#endif
