#ifndef QV_TEMPLATE_COMPILESTATE_H
#define QV_TEMPLATE_COMPILESTATE_H

#include "template/OpcodeNode.h"
#include "template/Ref.h"
#include "template/SymbolTable.h"

namespace kint {

class FileDict;

// A function definition being compiled.
struct FunctionInProgress {
  Object* mSymbol;         // the function symbol
  SymbolTable* mLocals;    // its LOCAL and STATIC variables and GLOBAL aliases
  SymbolTable* mLabels;
};

// The function being compiled, or null at a template's top level.
FunctionInProgress* currentFunction();
// Makes a function current for its scope and restores the previous one.
class CurrentFunctionScope {
public:
  explicit CurrentFunctionScope(FunctionInProgress* function);
  ~CurrentFunctionScope();
  CurrentFunctionScope(const CurrentFunctionScope&) = delete;
  CurrentFunctionScope& operator=(const CurrentFunctionScope&) = delete;

private:
  FunctionInProgress* mPrevious;
};

// The template stack: one entry per template being entered (or compiled as
// a list file), the innermost on top.
struct TemplateStackEntry {
  FileDict* mTemplate;
  Object* mBreakline;  // not counted: the template's record holds it
  bool mBreaklinePublic;
};
void pushTemplate(FileDict* file);
void popTemplate();
size_t templateStackDepth();
TemplateStackEntry& templateStackEntry(size_t fromTop);  // 0 is the top
// The top entry's template and breakline function; both are fatal errors
// with an empty stack.
FileDict* cur_template();
Object* cur_breakline();

// The call table of the compilation in progress.
SymbolTable* call_table();
void setCallTable(SymbolTable* table);
SymbolTable* currentCallTable();  // null outside a compilation
// The chain that static initial values go to.
OpcodeNode**& initialisationTail();
void setInitialisationTail(OpcodeNode*** tail);
OpcodeNode*** currentInitialisationTail();

// The variable through which templates reach the bound list.
Object* speclistVariable();

// A variable in no symbol table; inside a function it joins the function's
// private variables, so each call has its own.
Object* newPrivateVariable(const char* name);

}  // namespace kint

#endif
