/*
 * Compiles template files into opcode chains and runs them. enterTemplate looks up the file's
 * entry, compiles it on first use, chooses the breakline function, then runs the initialisation
 * chain once and the body at each entry. While statements compile, calls and jumps with unknown
 * targets wait in symbol tables, and they are patched or reported at the end. The lexer, the
 * template stack and the current tables are process-wide, so scope objects put them back when an
 * error unwinds. readListFile uses the same machinery to evaluate a single constant expression.
 */
#include "template/TemplateRunner.h"

#include "template/BlockAllocator.h"
#include "template/BuiltinTable.h"
#include "template/CatchPoint.h"
#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/Expression.h"
#include "template/FileDictionary.h"
#include "template/FunctionRecord.h"
#include "template/Interpreter.h"
#include "template/Lexer.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeTable.h"
#include "template/OutputArea.h"
#include "template/RunOptions.h"
#include "template/StatementCompiler.h"
#include "template/Streams.h"
#include "template/TemplateHost.h"

#include <cstring>
#include <ostream>

namespace kint {

namespace {

class TemplateLayer : public TemplateHost {
public:
  // Without the qualifier the name would find this member and recurse without end.
  void enterTemplate(const char* fileName) override { kint::enterTemplate(fileName); }
  Object* currentBreakline() override { return cur_breakline(); }
  void writePosition(std::ostream& stream) override { writeLexerPosition(stream); }
};

// Sets a process-wide pointer for a scope and puts the old one back.
template <typename T>
class ScopedSetting {
public:
  // The old value is fetched in the initialiser list, before the body sets the new one.
  ScopedSetting(T (*get)(), void (*set)(T), T value) : mSet(set), mPrevious(get()) { set(value); }
  ~ScopedSetting() { mSet(mPrevious); }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
  void (*mSet)(T);
  T mPrevious;
};

// Callers may pop early, before raising an error; mPushed then keeps the destructor from popping a
// second entry.
class TemplateStackEntryScope {
public:
  explicit TemplateStackEntryScope(FileDict* file) { pushTemplate(file); }
  ~TemplateStackEntryScope() { pop(); }
  TemplateStackEntryScope(const TemplateStackEntryScope&) = delete;
  TemplateStackEntryScope& operator=(const TemplateStackEntryScope&) = delete;
  void pop() {
    if (mPushed) popTemplate();
    mPushed = false;
  }

private:
  bool mPushed = true;
};

// The list of waiting opcodes is threaded through their own operands, so it can be walked only
// until those are patched.
void writeLines(std::ostream& stream, OpcodeNode* waiting) {
  for (OpcodeNode* node = waiting; node != nullptr; node = node->mOperand.mWaitingNext) {
    printFormatted(stream, " %u", node->mLine);
  }
  stream << "\n";
}

// The file's own private functions win over its public ones, and these over the public functions
// of the templates below it, nearest first. Entry 0 of the stack is the file itself, so the search
// below starts at 1.
Object* findCalledFunction(FileDict* file, const char* name) {
  Object* found = findSymbol(file->mTemplate.mPrivate, name);
  if (found == nullptr) found = findSymbol(file->mTemplate.mPublic, name);
  for (size_t i = 1; found == nullptr && i < templateStackDepth(); ++i) {
    found = findSymbol(templateStackEntry(i).mTemplate->mTemplate.mPublic, name);
  }
  return found;
}

// Gives each waiting call its target. Template functions are tried before builtins, so a template
// can replace a builtin by defining its name. Unresolved names are all listed before the one error
// that ends the compile, whereas a call to a non-function ends it at once.
void resolveCalls(SymbolTable* calls, FileDict* file) {
  bool unresolved = false;
  forEachSymbol(calls, [&](Object* entry) {
    const char* name = entry->mA.mName;
    OpcodeNode* waiting = entry->mB.mWaiting;
    if (Object* found = findCalledFunction(file, name)) {
      if (!isSymbolOfType(found, SymbolFunction)) {
        printFormatted(errorStream(), "Erroneous CALL to non-function %s at line(s)", name);
        writeLines(errorStream(), waiting);
        compileError("compile aborted");
      }
      // The entry lets go of the list first, because the operands that link it are about to be
      // overwritten.
      entry->mB.mWaiting = nullptr;
      while (waiting != nullptr) {
        OpcodeNode* next = waiting->mOperand.mWaitingNext;
        // Each call opcode holds its own reference, so the function stays alive after the symbol
        // tables are freed.
        addRef(found);
        waiting->mOperand.mObject = found;
        waiting = next;
      }
      return;
    }
    if (const BuiltinFunction* builtin = findBuiltin(name)) {
      entry->mB.mWaiting = nullptr;
      while (waiting != nullptr) {
        OpcodeNode* next = waiting->mOperand.mWaitingNext;
        waiting->mKind = NodeKind::CALL_BUILTIN;
        waiting->mOperand.mHandler = builtin->mHandler;
        waiting = next;
      }
      return;
    }
    printFormatted(errorStream(), "Function %s unresolved: line(s)", name);
    writeLines(errorStream(), waiting);
    unresolved = true;
  });
  if (unresolved) compileError("compile aborted due to unresolved call(s) above");
}

// Takes the table over and frees it. As with calls, each unresolved label is reported with its
// lines before the compile is aborted.
void checkLabels(SymbolTablePtr labels) {
  bool unresolved = false;
  forEachSymbol(labels.get(), [&](Object* label) {
    if (isSymbolOfType(label, SymbolUnresolved)) {
      printFormatted(errorStream(), "Label %s unresolved: line(s)", label->mA.mName);
      writeLines(errorStream(), label->mB.mWaiting);
      unresolved = true;
    } else if (!isSymbolOfType(label, SymbolLabel)) {
      error("bad symbol %s (type %u) in GOTO table!", label->mA.mName, symbolTypeOf(label));
    }
  });
  labels.reset();
  if (unresolved) compileError("compile aborted due to unresolved label(s) above");
}

// The non-static variables of a function's local table, then its private
// variables: what every call resets. The table is left empty.
Object* buildFrameList(SymbolTable* locals, FunctionRecord* record) {
  // Traced here because the loop below empties the table, and freeSymbolTable would then show only
  // empty buckets.
  if (hasOption('s')) traceSymbolTable(locals);
  Object* frame = nullptr;
  Object** tail = &frame;
  for (uint32_t i = 0; i < locals->mBucketCount; ++i) {
    Object* chain = locals->mBuckets[i];
    locals->mBuckets[i] = nullptr;
    while (chain != nullptr) {
      Object* symbol = chain;
      chain = symbol->mC;
      // The link is cut before the symbol is kept or released, since releasing follows word C and
      // would take the rest of the chain along.
      symbol->mC = nullptr;
      // A static variable keeps its value between calls, so it must stay off the list that each
      // call resets.
      if (isVariable(symbol) && (symbol->mFlags2 & kStaticMark) == 0) {
        *tail = symbol;  // the table's reference moves to the frame list
        tail = &symbol->mC;
      } else {
        releaseObject(symbol);
      }
    }
  }
  *tail = record->mPrivateVariables;
  // The private variables now hang from the frame list; keeping this pointer too would give the
  // chain two owners.
  record->mPrivateVariables = nullptr;
  return frame;
}

}  // namespace

// Compiles name, parameters, IS BEGIN, statements and END into a new function record. The name is
// entered before the rest is parsed, so a duplicate is reported at the definition's start. Locals
// and labels live in tables that last only for this call.
void compileFunction(SymbolTable* table) {
  const Token& token = currentToken();
  if (token.mKind != TokenIdentifier) compileError("invalid function name \"%s\"", token.mText);
  char name[kTokenSize];
  // The name is compared again at END, when the current token has long moved on, so its text is
  // copied.
  std::memcpy(name, token.mText, sizeof name);
  Object* symbol = addSymbol(table, name, SymbolFunction, "duplicate definition for function %s");
  auto* record = static_cast<FunctionRecord*>(allocBlock(sizeof(FunctionRecord), kFunctionTag));
  *record = FunctionRecord{nullptr, nullptr, nullptr, nullptr, 0};
  symbol->mB.mFunction = record;
  cur_template()->mTemplate.mFunctions.emplace_back(symbol);
  SymbolTablePtr locals(newSymbolTable());
  SymbolTablePtr labels(newSymbolTable());
  FunctionInProgress progress{symbol, locals.get(), labels.get()};
  CurrentFunctionScope scope(&progress);
  nextToken();
  expectToken("(");
  // Always points at the link to fill next, which keeps the parameters in written order.
  Object** parameters = &record->mParameters;
  while (!tokenIs(")") && currentToken().mKind != TokenEnd) {
    const Token& parameterToken = currentToken();
    if (parameterToken.mKind != TokenIdentifier) {
      compileError("invalid function parameter \"%s\"", parameterToken.mText);
    }
    Object* parameter = makeSymbol(parameterToken.mText, SymbolVariable);
    addRef(parameter);
    *parameters = parameter;
    parameters = &parameter->mC;
    nextToken();
    if (acceptToken(":=")) {
      ExpTree initial = parseValue();
      // Only a constant can serve as a default, as it is assigned here, at compile time. With any
      // other initializer the parameter stays without one.
      if (initial->isConstant()) {
        assignVariable(parameter, initial->mValue.get());
      } else {
        compileWarning("non-constant formal argument initializer for %s discarded", parameter->mA.mName);
      }
    }
    // After a separator the loop tests for ")" again, so "(a; b;)" is accepted. Any other token
    // leaves the loop, and the expected ")" below reports it.
    if (acceptToken(";")) continue;
    if (acceptToken(",")) {
      compileWarning("comma accepted as formal argument separator");
      continue;
    }
    break;
  }
  expectToken(")");
  expectToken("is");
  expectToken("begin");
  OpcodeNode** tail = &record->mCode;
  // The null exit means that no loop encloses the body, even if the definition itself stands
  // inside one.
  CompileContext context{&tail, nullptr, false, locals.get(), labels.get()};
  compileStatementsUntil(context, {"end"});
  // Taken before END is consumed, so that the closing return carries the line of END.
  SourcePosition end = tokenPosition(currentToken());
  expectToken("end");
  // END may repeat the function's name or leave it out, but the semicolon is required in both
  // forms.
  if (acceptToken(name)) {
    if (!acceptToken(";")) {
      compileError("found \"%s\" instead of required \";\" after \"end %s\"", currentToken().mText, name);
    }
  } else if (!acceptToken(";")) {
    compileError("found inappropriate \"end %s\" at end of function %s", currentToken().mText, name);
  }
  // A body that runs off its end without a return yields nil through this opcode.
  emit(tail, end, opcode(Op::RETURN_NIL));
  checkLabels(std::move(labels));
  // Must follow the whole body, because a declaration anywhere in it adds to the local table.
  record->mVariables = buildFrameList(locals.get(), record);
}

// Fills a template record from its file. Both symbol tables are created anew here, so the record
// must not already hold any. On an error the record is cleared again and the error goes on to the
// caller.
void compileTemplate(FileDict* file) {
  TemplateRecord& record = file->mTemplate;
  record.mPrivate = newSymbolTable();
  record.mPublic = newSymbolTable();
  SymbolTablePtr calls(newSymbolTable());
  SymbolTablePtr labels(newSymbolTable());
  // This and the initialisation tail below refer to locals of this call, so the scopes must put
  // the old values back however it ends.
  ScopedSetting<SymbolTable*> callTable(currentCallTable, setCallTable, calls.get());
  OpcodeNode** bodyTail = &record.mBody;
  OpcodeNode** initTail = &record.mInit;
  ScopedSetting<OpcodeNode***> initialisation(currentInitialisationTail, setInitialisationTail, &initTail);
  CurrentFunctionScope topLevel(nullptr);
  IncludeDepthGuard includes;
  CatchPoint catchPoint;
  try {
    resetTokens();
    pushInclude(file->fileName(), kLineModeText);
    nextToken();
    CompileContext context{&bodyTail, nullptr, true, record.mPrivate, labels.get()};
    while (currentToken().mKind != TokenEnd) compileStatement(context);
    // A public breakline is preferred to a private one. The flag decides whether templates entered
    // from this one may inherit it, which enterTemplate checks.
    Object* breakline = findSymbol(record.mPublic, "breakline");
    if (isSymbolOfType(breakline, SymbolFunction)) {
      record.mBreakline = Ref(breakline);
      record.mBreaklinePublic = true;
    } else {
      breakline = findSymbol(record.mPrivate, "breakline");
      if (isSymbolOfType(breakline, SymbolFunction)) {
        record.mBreakline = Ref(breakline);
        record.mBreaklinePublic = false;
      }
    }
    // Done after the last statement, so that a call may come before the definition of its
    // function. It needs the private table, which is freed just below.
    resolveCalls(calls.get(), file);
    calls.reset();
    checkLabels(std::move(labels));
    // Calls now point straight at their functions. The public table stays, because templates
    // entered from this one search it through the stack.
    freeSymbolTable(record.mPrivate);
    record.mPrivate = nullptr;
  } catch (const ErrorUnwind&) {
    // With no error code at this catch point the exception travels on untouched, without the
    // cleanup below.
    if (catchPoint.errorCode() == 0) throw;
    // The tables first: freeing them lets go of the opcodes still waiting
    // in them, before the chains themselves go.
    calls.reset();
    labels.reset();
    file->freeTemplate();
    raiseError(0);
  }
}

// A template that enters itself, directly or through others, gets a warning and is skipped, since
// mInUse stays set while its chains run.
void enterTemplate(const char* fileName) {
  installTemplateHost();
  FileDict* file = openFileDict(fileName);
  if (file->mInUse) {
    reportWarning("Template file %s is already in use, recursion not allowed.", fileName);
    return;
  }
  TemplateStackEntryScope entry(file);
  if (!file->mCompiled) {
    // Both flags are set before the attempt: the first prevents a second compile, and the second
    // is cleared only if compileTemplate returns normally. A failed template is thus refused at
    // each later entry without being compiled again.
    file->mCompiled = true;
    file->mCompileErrors = true;
    CatchPoint catchPoint;
    try {
      compileTemplate(file);
      file->mCompileErrors = false;
    } catch (const ErrorUnwind&) {
      if (catchPoint.errorCode() == 0) throw;
    }
  }
  TemplateRecord& record = file->mTemplate;
  TemplateStackEntry& top = templateStackEntry(0);
  // The template's own breakline comes first, then the nearest public one below. An inherited one
  // is marked public, so it passes on: if A defines it and enters B, which enters C, then C finds
  // it in B's entry.
  if (record.mBreakline.get() != nullptr) {
    top.mBreakline = record.mBreakline.get();
    top.mBreaklinePublic = record.mBreaklinePublic;
  } else {
    for (size_t i = 1; i < templateStackDepth(); ++i) {
      const TemplateStackEntry& below = templateStackEntry(i);
      if (below.mBreakline != nullptr && below.mBreaklinePublic) {
        top.mBreakline = below.mBreakline;
        top.mBreaklinePublic = true;
        break;
      }
    }
  }
  if (file->mCompileErrors) {
    // Popped by hand so that the error is raised with the stack as the caller left it.
    entry.pop();
    executeError("compilation errors in template %s; cannot ENTER it", fileName);
  }
  // Clears the in-use mark and traces the exit exactly once, whether finish is called in the error
  // path or by the destructor.
  struct InUse {
    FileDict* mFile;
    const char* mName;
    bool mActive = true;
    void finish() {
      if (!mActive) return;
      mActive = false;
      if (hasOption('e')) printFormatted(traceStream(), "%s Exit  template %s\n", timeOfDay(), mName);
      mFile->mInUse = false;
    }
    ~InUse() { finish(); }
  } inUse{file, fileName};
  file->mInUse = true;
  if (hasOption('e')) printFormatted(traceStream(), "%s Enter template %s\n", timeOfDay(), fileName);
  CatchPoint catchPoint;
  try {
    // The mark is set after the chain has run, so an initialisation that fails is run again at the
    // next entry.
    if (!file->mInitialised) {
      runChain(record.mInit);
      file->mInitialised = true;
    }
    runChain(record.mBody);
  } catch (const ErrorUnwind&) {
    if (catchPoint.errorCode() == 0) throw;
    // The template must be out of use and off the stack before the error reaches the caller.
    inUse.finish();
    entry.pop();
    raiseError(0);
  }
}

// An error ends here with a message instead of passing to the caller, and the areas are then not
// flushed. The result is the run level in both cases.
int runTemplateFile(const char* fileName) {
  installTemplateHost();
  CatchPoint catchPoint;
  try {
    enterTemplate(fileName);
    flushAreas();
  } catch (const ErrorUnwind&) {
    if (catchPoint.errorCode() == 0) throw;
    error("Code generation aborted.");
  }
  return runLevel();
}

// Evaluates a file holding one constant expression. A compile error gives a warning and an empty
// reference.
Ref readListFile(const char* fileName) {
  installTemplateHost();
  // A cached entry that is no template is dropped, so that the file is
  // opened afresh: it may have been written (or made) since.
  bool created = false;
  FileDict* file = openFileDict(fileName, &created);
  // An entry that is compiled or in use belongs to a template and must be kept.
  if (!created && !file->mInUse && !file->mCompiled) {
    removeFileDict(file);
    file = openFileDict(fileName, &created);
  }
  // Declared before the other guards and so destroyed last: the file's entry goes only after the
  // stack entry is popped and the private table restored.
  struct RemoveWhenDone {
    FileDict* mFile;
    bool mCreated;
    ~RemoveWhenDone() {
      if (mCreated) removeFileDict(mFile);
    }
  } removal{file, created};
  // The file may also be a template with a private table of its own, so that one is set aside and
  // put back after the parse.
  struct PrivateTable {
    TemplateRecord& mRecord;
    SymbolTable* mSaved;
    ~PrivateTable() {
      freeSymbolTable(mRecord.mPrivate);
      mRecord.mPrivate = mSaved;
    }
  } privateTable{file->mTemplate, file->mTemplate.mPrivate};
  file->mTemplate.mPrivate = newSymbolTable();
  TemplateStackEntryScope entry(file);
  CurrentFunctionScope topLevel(nullptr);
  IncludeDepthGuard includes;
  Ref value;
  CatchPoint catchPoint;
  try {
    resetTokens();
    pushInclude(fileName, kLineModeCode);
    nextToken();
    ExpTree tree = parseExpression();
    // The expression must fill the file; anything after it rejects the whole.
    if (currentToken().mKind != TokenEnd) compileError("Extraneous information");
    if (!tree->isConstant()) compileError("Non-constant expression");
    // The tree ends with this block, so its value is moved to a reference that outlives it.
    value = tree->mValue;
  } catch (const ErrorUnwind&) {
    if (catchPoint.errorCode() == 0) throw;
    reportWarning("Can't read file %s.", fileName);
    return Ref();
  }
  return value;
}

// Can be called before each use: one layer serves the whole process, and it is installed again
// only if another host has taken its place.
void installTemplateHost() {
  static TemplateLayer* layer = new TemplateLayer;
  if (TemplateHost::installed() != layer) TemplateHost::install(layer);
}

}  // namespace kint
