/*
 * Holds the process-wide state of template compilation: the current function, the stack of entered
 * templates, the call table and the tail of the static initialisation chain. The current function
 * is saved and restored by a scope object, while the rest is set and put back by callers. Some
 * getters raise an error when their state is absent; others return null so that callers can test
 * or save it.
 */
#include "template/CompileState.h"

#include "template/BlockAllocator.h"
#include "template/ErrorReport.h"
#include "template/FileDictionary.h"
#include "template/FunctionRecord.h"

#include <vector>

namespace kint {

namespace {

FunctionInProgress* gCurrentFunction = nullptr;
std::vector<TemplateStackEntry, TaggedAllocator<TemplateStackEntry>> gTemplateStack{
    TaggedAllocator<TemplateStackEntry>("TMPSTACK")};
SymbolTable* gCallTable = nullptr;
// Addresses the compilation's own tail pointer, which in turn addresses the link where the next
// node goes.
OpcodeNode*** gInitialisationTail = nullptr;

}  // namespace

FunctionInProgress* currentFunction() {
  return gCurrentFunction;
}

CurrentFunctionScope::CurrentFunctionScope(FunctionInProgress* function) : mPrevious(gCurrentFunction) {
  gCurrentFunction = function;
}

CurrentFunctionScope::~CurrentFunctionScope() {
  gCurrentFunction = mPrevious;
}

void pushTemplate(FileDict* file) {
  gTemplateStack.push_back(TemplateStackEntry{file, nullptr, false});
}

void popTemplate() {
  if (!gTemplateStack.empty()) gTemplateStack.pop_back();
}

size_t templateStackDepth() {
  return gTemplateStack.size();
}

TemplateStackEntry& templateStackEntry(size_t fromTop) {
  // Needs fromTop below the depth; otherwise the unsigned index wraps around.
  return gTemplateStack[gTemplateStack.size() - 1 - fromTop];
}

FileDict* cur_template() {
  if (gTemplateStack.empty()) error("cur_template called with no current template!");
  return gTemplateStack.back().mTemplate;
}

Object* cur_breakline() {
  if (gTemplateStack.empty()) error("cur_breakline called with no current template!");
  return gTemplateStack.back().mBreakline;
}

SymbolTable* call_table() {
  if (gCallTable == nullptr) error("call_table called without a current template!");
  return gCallTable;
}

void setCallTable(SymbolTable* table) {
  gCallTable = table;
}

SymbolTable* currentCallTable() {
  return gCallTable;
}

OpcodeNode*** currentInitialisationTail() {
  return gInitialisationTail;
}

OpcodeNode**& initialisationTail() {
  if (gInitialisationTail == nullptr) error("static initialisation outside a template compilation");
  // Returned by reference so that the caller can move the tail on after adding a node.
  return *gInitialisationTail;
}

void setInitialisationTail(OpcodeNode*** tail) {
  gInitialisationTail = tail;
}

Object* speclistVariable() {
  // Made on the first call; later calls give the same symbol.
  static Object* variable = [] {
    Object* symbol = makeSymbol("speclist", SymbolVariable);
    addRef(symbol);  // kept for the process
    return symbol;
  }();
  return variable;
}

Object* newPrivateVariable(const char* name) {
  Object* variable = makeSymbol(name, SymbolVariable);
  FunctionInProgress* function = gCurrentFunction;
  if (function != nullptr) {
    FunctionRecord* record = function->mSymbol->mB.mFunction;
    Object** link = &record->mPrivateVariables;
    while (*link != nullptr) link = &(*link)->mC;
    // The record's list holds a reference of its own; the variable is added at the end, keeping
    // creation order.
    addRef(variable);
    *link = variable;
  }
  return variable;
}

}  // namespace kint
