#ifndef QV_TEMPLATE_STATEMENTCOMPILER_H
#define QV_TEMPLATE_STATEMENTCOMPILER_H

#include "template/OpcodeNode.h"

#include <initializer_list>

namespace kint {

struct Object;
struct SymbolTable;

// What every statement is compiled with. The tail is shared by the
// statements of one chain, so nested statements go on where the outer ones
// stopped.
struct CompileContext {
  OpcodeNode*** mTail;   // the tail link of the code chain being appended to
  Object* mExit;         // the exit target of the innermost loop, or null
  bool mTopLevel;        // a template's body, not a function's
  SymbolTable* mTable;   // the private table or the function's local table
  SymbolTable* mLabels;

  OpcodeNode**& tail() const { return *mTail; }
};

// Compiles one statement from the current token on.
void compileStatement(const CompileContext& context);
// Compiles statements until the current token is one of the words or the
// end of input.
void compileStatementsUntil(const CompileContext& context, std::initializer_list<const char*> words);
// The body of LOOP, WHILE and FOR: statements up to END LOOP ";", with exit
// as the target of EXIT. Returns the position of END.
SourcePosition compileLoopStatements(const CompileContext& context, Object* exit);
// compileLoopStatements, then GOTO start and the exit placed after it.
SourcePosition compileLoopBody(const CompileContext& context, OpcodeNode** start, Object* exit);
void declareVariables(const CompileContext& context, bool isStatic);

// The FOR statement, from the token after FOR up to its ";".
void compileFor(const CompileContext& context);
// The control and tag variables of FOR loops.
Object* forVariable(const char* name);

// A FUNCTION (public table) or STATIC FUNCTION (private table) definition,
// from the token after FUNCTION.
void compileFunction(SymbolTable* table);

}  // namespace kint

#endif
