/*
 * Compiles the statements of a template, one after another, into opcode chains. compileStatement
 * looks at the current token and chooses target text, a substitution line, a keyword statement or
 * an expression; block statements call compileStatementsUntil, which comes back to
 * compileStatement for the nested ones. All of them share the lexer's current token and append at
 * the tail the context gives them. Forward jumps are emitted against unresolved target symbols and
 * settled when the target is placed. Functions begin with the token after their keyword as the
 * current one.
 */
#include "template/StatementCompiler.h"

#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/Expression.h"
#include "template/FileDictionary.h"
#include "template/Lexer.h"
#include "template/Object.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeTable.h"
#include "template/SymbolTable.h"
#include "template/TextRoutines.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace kint {

namespace {

constexpr const char* kKeywords[] = {
    ";", "<<", "MACRO", "TARGET", "INCLUDE", "ENTER", "IF", "ELSIF", "ELSEIF", "ELSE", "LOOP", "FOR",
    "WHILE", "EXIT", "CASE", "WHEN", "GOTO", "STATIC", "FUNCTION", "RETURN", "END", "LOCAL", "GLOBAL",
    "OPTIONS", "MACROFLAG", "SUBFLAG", "SUBPARENS", "SUBDOT", "EXPLICITDECL",
};

// Copies the current token's text before the token moves on.
struct TokenName {
  TokenName() { std::memcpy(mText, currentToken().mText, sizeof mText); }
  char mText[kTokenSize];
};

// Matches without regard to case but returns the table's own upper-case spelling, which is why
// is() can compare exactly afterwards. String and number tokens are excluded, so a string whose
// text is "if" does not start a statement.
const char* keywordOf(const Token& token) {
  if (token.mKind != TokenOperator && token.mKind != TokenIdentifier) return nullptr;
  for (const char* keyword : kKeywords) {
    if (strcasecmp(keyword, token.mText) == 0) return keyword;
  }
  return nullptr;
}

bool is(const char* keyword, const char* word) {
  return std::strcmp(keyword, word) == 0;
}

// Emits the opcodes of one statement at its position.
class Emitter {
public:
  Emitter(const CompileContext& context, const SourcePosition& position)
      : mContext(context), mPosition(position) {}

  void at(const SourcePosition& position) { mPosition = position; }
  const SourcePosition& position() const { return mPosition; }
  // Returned by reference because the emit functions move the tail on as they append.
  OpcodeNode**& tail() const { return mContext.tail(); }
  void op(Op code) { emit(tail(), mPosition, opcode(code)); }
  void with(Op code, Object* operand) { emitWithOperand(tail(), mPosition, opcode(code), operand); }
  void to(Op code, Object* target) { emit_unresolved(tail(), mPosition, opcode(code), target); }
  void place(Object* target) { placeTarget(target, tail()); }
  void pushText(const char* text) {
    Ref value(makeCString(text));
    with(Op::PUSH, value.get());
  }
  void expression(ExpTree tree) { compileExpression(tail(), mPosition, std::move(tree)); }
  // A condition at the current token, with that token's position.
  void condition() {
    at(tokenPosition(currentToken()));
    expression(parseExpression());
  }

private:
  const CompileContext& mContext;
  SourcePosition mPosition;
};

// A jump target whose place is not known yet. Jumps are emitted to it with Emitter::to, and
// Emitter::place later fixes it at the tail of that moment.
Ref newTarget(const char* name) {
  return Ref(makeSymbol(name, SymbolUnresolved));
}

void compileTargetLines(const CompileContext& context) {
  const Token& first = currentToken();
  Emitter out(context, tokenPosition(first));
  // Saved before nextToken(), since first refers to the current token and not to a copy.
  const FileDict* file = first.mFile;
  uint32_t line = first.mLine;
  long offset = first.mLineOffset;
  int32_t count = 1;
  for (;;) {
    const Token& next = nextToken();
    if (next.mKind != TokenTargetLine || next.mFile != file || next.mLine != line + 1) break;
    ++line;
    ++count;
  }
  out.with(Op::PUSH, conditionalEol());
  out.op(Op::GEN);
  Ref lines(makeInteger(count));
  out.with(Op::PUSH, lines.get());
  emitTargetGen(out.tail(), out.position(), offset);
}

// Consecutive text segments (a long text between substitutions comes as
// several) are joined onto the string being built.
void catTextSegments(Emitter& out) {
  while (currentToken().mKind == TokenTextSegment) {
    out.pushText(currentToken().mText);
    out.op(Op::CAT_STRING);
    nextToken();
  }
}

// Builds the line as one string on the value stack and generates it at the end. Text "a",
// substitution x and text "b" become PUSH "a", x, CAT_STRING, PUSH "b", CAT_STRING, GEN. Whatever
// path the loop takes, each pushed piece is followed by its CAT_STRING, so a single value is left
// for the last GEN.
void compileSubstitutionLine(const CompileContext& context) {
  Emitter out(context, tokenPosition(currentToken()));
  out.with(Op::PUSH, conditionalEol());
  out.op(Op::GEN);
  if (currentToken().mKind == TokenTextSegment) {
    out.pushText(currentToken().mText);
    nextToken();
    catTextSegments(out);
  } else {
    // A line that starts with a substitution has no text yet; nil takes its place as the left
    // operand of the first CAT_STRING.
    out.with(Op::PUSH, nullptr);
  }
  const LexerSettings& settings = lexerSettings();
  while (currentToken().mKind == TokenSubstitution) {
    nextToken();
    if (acceptToken(settings.mSubDot.c_str())) {
      // After the dot mark the token is a tag name, looked up at run time in the speclist variable
      // instead of being parsed as an expression.
      out.with(Op::PUSH, speclistVariable());
      Ref tag(makeCString(currentToken().mText));
      out.with(Op::TAG_SEARCH, tag.get());
      out.op(Op::CAT_STRING);
      nextToken();
    } else {
      ExpTree term = parseTerm(settings.mSubParens[0], settings.mSubParens[1]);
      simplify(term);
      out.expression(std::move(term));
      out.op(Op::CAT_STRING);
    }
    if (currentToken().mKind == TokenSubstitution) continue;
    if (currentToken().mKind == TokenTextSegment) {
      catTextSegments(out);
      continue;
    }
    // The substitution ended on an operator of its own.
    out.pushText(currentToken().mText);
    // That operator is part of the output line, so its text is appended before the lexer is reset
    // and moves on.
    out.op(Op::CAT_STRING);
    resetSubstitution();
    nextToken();
    if (currentToken().mKind == TokenSubstitution) continue;
    out.pushText(currentToken().mText);
    out.op(Op::CAT_STRING);
    nextToken();
  }
  out.op(Op::GEN);
}

void compileLabel(const CompileContext& context) {
  TokenName name;
  nextToken();
  expectToken(">>");
  Object* label = labelSymbol(context.mLabels, name.mText);
  // A label that is already placed keeps its first position. One that an earlier GOTO created is
  // still unresolved and is placed below.
  if (isSymbolOfType(label, SymbolLabel)) {
    compileWarning("duplicate definition for label %s -- discarded", name.mText);
    return;
  }
  placeTarget(label, context.tail());
}

void compileGoto(const CompileContext& context, const SourcePosition& position) {
  TokenName name;
  nextToken();
  Object* label = labelSymbol(context.mLabels, name.mText);
  // A label seen before gives a backward jump straight to its link. Otherwise the jump waits on
  // the symbol until compileLabel places it.
  if (isSymbolOfType(label, SymbolLabel)) {
    emitJump(context.tail(), position, opcode(Op::GOTO), label->mB.mLabelLink);
  } else {
    emit_unresolved(context.tail(), position, opcode(Op::GOTO), label);
  }
  expectToken(";");
}

void compileInclude() {
  if (currentToken().mKind != TokenString) {
    compileWarning("Include name %s is not a string constant", currentToken().mText);
  }
  TokenName name;
  nextToken();
  // The semicolon is checked but not consumed: the include must be pushed first, so that the
  // nextToken() after it reads from the included file and not from the rest of this one.
  checkToken(";");
  pushInclude(name.mText, kLineModeText);
  nextToken();
}

// For "if a then X elsif b then Y else Z end if" the chain is a, JUMP_FALSE to n1, X, GOTO exit,
// n1, b, JUMP_FALSE to n2, Y, GOTO exit, n2, Z, exit. Without an ELSE the last next target falls
// together with the exit, so a false condition simply leaves the structure.
void compileIf(const CompileContext& context) {
  Emitter out(context, tokenPosition(currentToken()));
  Ref exit = newTarget("control structure exit");
  Ref next = newTarget("next clause");
  bool conditionNeeded = true;
  for (;;) {
    if (conditionNeeded) {
      out.condition();
      expectToken("then");
      out.to(Op::JUMP_FALSE, next.get());
    }
    compileStatementsUntil(context, {"elsif", "elseif", "else", "end"});
    out.at(tokenPosition(currentToken()));
    bool elsif = acceptAnyOf({"elsif", "elseif"}) != nullptr;
    if (!elsif && !acceptToken("else")) break;
    out.to(Op::GOTO, exit.get());
    out.place(next.get());
    // The old target is placed by now, so the following clause needs a new one. After ELSE no jump
    // uses it, and placing it at the end has no effect on the flow.
    next = newTarget("next clause");
    conditionNeeded = elsif;
    if (!elsif) {
      compileStatementsUntil(context, {"end"});
      break;
    }
  }
  expectEnd("if");
  out.place(exit.get());
  out.place(next.get());
}

void compileWhile(const CompileContext& context) {
  Emitter out(context, tokenPosition(currentToken()));
  // Taken before the condition is compiled, so the jump back at the end of the body evaluates the
  // condition again.
  OpcodeNode** start = context.tail();
  Ref exit = newTarget("loop exit");
  out.condition();
  expectToken("loop");
  out.to(Op::JUMP_FALSE, exit.get());
  compileLoopBody(context, start, exit.get());
}

void compileExit(const CompileContext& context, const SourcePosition& position) {
  // The context carries the exit of the innermost loop, so that is the loop an EXIT leaves.
  if (context.mExit == nullptr) compileError("EXIT is illegal outside of a loop");
  Emitter out(context, position);
  if (acceptToken("when")) {
    out.condition();
    out.to(Op::JUMP_TRUE, context.mExit);
  } else {
    out.to(Op::GOTO, context.mExit);
  }
  expectToken(";");
}

// The selector is evaluated once and kept in a private variable, which the clauses test in turn.
// "when 1 => A when 2 => B" becomes 1, TEST_VAR_EQ, JUMP_FALSE to n1, A, GOTO exit, n1, 2,
// TEST_VAR_EQ, JUMP_FALSE to n2, B, with the exit and n2 both at the end.
void compileCase(const CompileContext& context) {
  Emitter out(context, tokenPosition(currentToken()));
  out.expression(parseExpression());
  expectToken("is");
  Ref selector(newPrivateVariable("private CASE var"));
  out.with(Op::POP_ASN_VAR, selector.get());
  Ref exit = newTarget("control structure exit");
  Ref next = newTarget("next clause");
  // True while the last clause has emitted a JUMP_FALSE whose target is not placed yet. OTHERS has
  // no test and leaves it false.
  bool waiting = false;
  for (;;) {
    SourcePosition clause = tokenPosition(currentToken());
    if (!acceptToken("when")) break;
    out.at(clause);
    if (waiting) {
      out.to(Op::GOTO, exit.get());
      out.place(next.get());
      next = newTarget("next clause");
      waiting = false;
    }
    if (acceptToken("others")) {
      expectToken("=>");
    } else {
      out.at(tokenPosition(currentToken()));
      out.expression(parseChoices());
      expectToken("=>");
      out.with(Op::TEST_VAR_EQ, selector.get());
      out.to(Op::JUMP_FALSE, next.get());
      waiting = true;
    }
    compileStatementsUntil(context, {"when", "end"});
  }
  expectEnd("case");
  out.place(exit.get());
  out.place(next.get());
}

void compileReturn(const CompileContext& context, const SourcePosition& position) {
  if (currentFunction() == nullptr) compileError("RETURN is illegal outside of a function");
  Emitter out(context, position);
  if (acceptToken(";")) {
    out.op(Op::RETURN_NIL);
    return;
  }
  out.expression(parseExpression());
  // An expression may leave a variable on the stack; RETURN is to hand back the value behind it.
  out.op(Op::DEREFERENCE);
  out.op(Op::RETURN);
  expectToken(";");
}

void compileGlobal(const CompileContext& context) {
  do {
    const Token& token = currentToken();
    if (token.mKind != TokenIdentifier) compileError("invalid global name %s", token.mText);
    TokenName name;
    Object* variable = globalVariable(name.mText);
    Object* alias = findOrAddSymbol(context.mTable, name.mText, SymbolGlobalAlias,
                                    "global symbol %s conflicts with previous declaration");
    // The alias owns one counted reference to the global. A repeated declaration finds the same
    // variable and leaves the counts alone; otherwise the new reference is taken before the old
    // one is given up.
    if (alias->mB.mObject != variable) {
      addRef(variable);
      releaseObject(alias->mB.mObject);
      alias->mB.mObject = variable;
    }
    nextToken();
  } while (acceptToken(","));
  expectToken(";");
}

std::string stringArgument(const char* option) {
  const Token& token = currentToken();
  if (token.mKind != TokenString) {
    std::string lower(option);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    compileError("options %s must have string argument", lower);
  }
  // Copied before nextToken() replaces the token's text.
  std::string value = token.mText;
  nextToken();
  return value;
}

int numberArgument(const char* message) {
  const Token& token = currentToken();
  if (token.mKind != TokenNumber) compileError(message);
  int32_t value = 0;
  parseDecimal(token.mText, &value);
  nextToken();
  return value;
}

// Options follow one another without commas up to the semicolon, and each changes the lexer's
// settings as soon as it is read.
void compileOptions() {
  LexerSettings& settings = lexerSettings();
  while (const char* option =
             acceptAnyOf({"MACROFLAG", "SUBFLAG", "SUBPARENS", "SUBDOT", "EXPLICITDECL"})) {
    expectToken("(");
    if (is(option, "MACROFLAG")) {
      settings.mMacroFlag = stringArgument(option);
      if (acceptToken(",")) {
        int start = numberArgument("options macroflag must have numeric start col");
        settings.mFlagStartColumn = start;
        // One column stands for both ends: a start of 3 alone gives columns 3 to 3, and 3 followed
        // by 5 gives 3 to 5.
        settings.mFlagEndColumn = start;
        if (acceptToken(",")) settings.mFlagEndColumn = numberArgument("options macroflag must have numeric end col");
      }
    } else if (is(option, "SUBFLAG")) {
      settings.mSubFlag = stringArgument(option);
    } else if (is(option, "SUBPARENS")) {
      std::string parens = stringArgument(option);
      // Substitution lines read characters 0 and 1 of this setting, so a shorter string must not
      // get in. A longer one is cut to its first two.
      if (parens.size() < 2) {
        compileWarning("options subparens doesn't have two chars, ignoring");
      } else {
        settings.mSubParens = parens.substr(0, 2);
      }
    } else if (is(option, "SUBDOT")) {
      settings.mSubDot = stringArgument(option);
    } else {
      settings.mExplicitDecl = numberArgument("options explicitdecl must have numeric argument") != 0;
    }
    expectToken(")");
  }
  expectToken(";");
}

void compileKeyword(const CompileContext& context, const char* keyword, const SourcePosition& position) {
  if (is(keyword, ";")) return;
  if (is(keyword, "<<")) return compileLabel(context);
  if (is(keyword, "GOTO")) return compileGoto(context, position);
  if (is(keyword, "MACRO") || is(keyword, "TARGET")) {
    checkToken(";");
    // The mode has to change before the semicolon is consumed, because consuming it reads the next
    // token, which must already be read in the new mode.
    setLineMode(is(keyword, "MACRO") ? kLineModeCode : kLineModeText);
    acceptToken(";");
    return;
  }
  if (is(keyword, "INCLUDE")) return compileInclude();
  if (is(keyword, "ENTER")) {
    Emitter out(context, position);
    out.expression(parseExpression());
    expectToken(";");
    out.op(Op::ENTER);
    return;
  }
  if (is(keyword, "IF")) return compileIf(context);
  if (is(keyword, "LOOP")) {
    Ref exit = newTarget("loop exit");
    compileLoopBody(context, context.tail(), exit.get());
    return;
  }
  if (is(keyword, "WHILE")) return compileWhile(context);
  if (is(keyword, "FOR")) return compileFor(context);
  if (is(keyword, "EXIT")) return compileExit(context, position);
  if (is(keyword, "CASE")) return compileCase(context);
  if (is(keyword, "STATIC")) {
    if (acceptToken("function")) return compileFunction(cur_template()->mTemplate.mPrivate);
    return declareVariables(context, true);
  }
  if (is(keyword, "FUNCTION")) return compileFunction(cur_template()->mTemplate.mPublic);
  if (is(keyword, "RETURN")) return compileReturn(context, position);
  // At top level LOCAL declares static variables, just as STATIC does.
  if (is(keyword, "LOCAL")) return declareVariables(context, context.mTopLevel);
  if (is(keyword, "GLOBAL")) return compileGlobal(context);
  if (is(keyword, "OPTIONS")) return compileOptions();
  // Enclosing structures stop at these words themselves and never pass them on as statements, so
  // one that arrives here has no structure it belongs to. The same holds for WHEN and END below.
  if (is(keyword, "ELSIF") || is(keyword, "ELSEIF") || is(keyword, "ELSE")) {
    compileError("control structure nesting error:  %s outside of %s", keyword, "IF");
  }
  if (is(keyword, "WHEN")) compileError("control structure nesting error:  %s outside of %s", keyword, "CASE");
  if (is(keyword, "END")) {
    const Token& token = currentToken();
    if (tokenIs(";") || token.mKind == TokenEnd) {
      compileError("control structure nesting error:  end %s found outside %s", "", "control structure");
    }
    compileError("control structure nesting error:  end %s found outside %s", token.mText, token.mText);
  }
  error("no case to compile keyword statement \"%s\"", keyword);
}

}  // namespace

void compileStatement(const CompileContext& context) {
  const Token& token = currentToken();
  if (token.mKind == TokenTargetLine) return compileTargetLines(context);
  if (token.mKind == TokenTextSegment || token.mKind == TokenSubstitution) return compileSubstitutionLine(context);
  SourcePosition position = tokenPosition(token);
  if (const char* keyword = keywordOf(token)) {
    nextToken();
    compileKeyword(context, keyword, position);
    return;
  }
  Emitter out(context, position);
  out.expression(parseExpression());
  expectToken(";");
  // The expression leaves its value on the stack; dropping it keeps the stack level from statement
  // to statement.
  out.op(Op::DISCARD);
}

// Stops in front of the word without consuming it, so the caller can see which one it was. The end
// of the input stops it too, and the caller then has to deal with the missing word.
void compileStatementsUntil(const CompileContext& context, std::initializer_list<const char*> words) {
  for (;;) {
    if (currentToken().mKind == TokenEnd) return;
    for (const char* word : words) {
      if (tokenIs(word)) return;
    }
    compileStatement(context);
  }
}

SourcePosition compileLoopStatements(const CompileContext& context, Object* exit) {
  // The exit is set in a copy, so after a nested loop an EXIT leaves the outer loop again.
  CompileContext inner = context;
  inner.mExit = exit;
  compileStatementsUntil(inner, {"end"});
  SourcePosition end = tokenPosition(currentToken());
  expectEnd("loop");
  return end;
}

// The start must be the tail from before the first opcode of the loop. The exit is placed behind
// the jump back, so leaving the loop skips that jump.
SourcePosition compileLoopBody(const CompileContext& context, OpcodeNode** start, Object* exit) {
  SourcePosition end = compileLoopStatements(context, exit);
  emitJump(context.tail(), end, opcode(Op::GOTO), start);
  placeTarget(exit, context.tail());
  return end;
}

void declareVariables(const CompileContext& context, bool isStatic) {
  do {
    const Token& token = currentToken();
    if (token.mKind != TokenIdentifier) {
      compileError("Declaration for local variable \"%s\" does not indicate a variable identifier", token.mText);
    }
    SourcePosition position = tokenPosition(token);
    TokenName name;
    nextToken();
    Object* variable = addSymbol(context.mTable, name.mText, SymbolVariable, "Symbol %s already defined");
    if (isStatic) variable->mFlags2 |= kStaticMark;
    if (acceptToken(":=")) {
      // The initial value of a static variable goes to the separate initialisation chain, not to
      // the place of the declaration. The reference makes sure that the chain chosen here is the
      // one that moves on.
      OpcodeNode**& tail = isStatic ? initialisationTail() : context.tail();
      compileExpression(tail, position, parseValue());
      emitWithOperand(tail, position, opcode(Op::POP_ASN_VAR), variable);
    }
  } while (acceptToken(","));
  expectToken(";");
}

}  // namespace kint
