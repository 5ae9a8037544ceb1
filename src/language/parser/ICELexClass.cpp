/*
 * Refines the tokens of the generated lexer before the parser sees them: an identifier that names
 * a known symbol gets that symbol's kind as its token. The symbols come from the scopes and
 * constants in GrammarState, which the grammar actions fill while parsing goes on. A declaration
 * therefore affects only identifiers completed after its symbol was entered. Each lexeme is also
 * written to the trace.
 */
#include "language/parser/ICELexClass.h"

#include "language/Symbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/SSLexLexeme.h"

namespace {

// The same value as GrammarActions::kClassKind, so a name found to be a class reaches the parser
// with the same token as an unknown name.
constexpr int32_t kIdToken = 10;
constexpr int32_t kDotToken = 24;

struct TokenName {
  int32_t mToken;
  const char* mName;
};

const TokenName kTokenNames[] = {
    {-2, "%error"},  {-1, "eof"},      {2, "EOL"},       {3, "ClassID"},    {4, "SubID"},     {5, "FuncID"},
    {6, "ParmID"},   {7, "LocalID"},   {8, "VarID"},     {9, "ConstID"},    {10, "ID"},       {11, "DEC"},
    {12, "HEX"},     {13, "FLOAT0"},   {14, "FLOAT1"},   {15, "FLOAT2"},    {20, "Quote"},    {21, "("},
    {22, ")"},       {23, ","},        {24, "."},        {25, ":"},         {26, "+"},        {27, "-"},
    {28, "/"},       {29, "*"},        {30, "^"},        {31, "IntegerDiv"}, {32, "Mod"},     {33, "Or"},
    {34, "And"},     {35, "Not"},      {36, "Xor"},      {37, "="},         {38, "NE"},       {39, "LT"},
    {40, "GT"},      {41, "LE"},       {42, "GE"},       {43, "&"},         {44, "Badchars"}, {45, "IF"},
    {46, "THEN"},    {47, "ELSE"},     {48, "ELSEIF"},   {49, "END"},       {50, "FOR"},      {51, "TO"},
    {52, "STEP"},    {53, "NEXT"},     {54, "DO"},       {55, "LOOP"},      {56, "WHILE"},    {57, "UNTIL"},
    {58, "EXIT"},    {59, "SELECT"},   {60, "CASE"},     {61, "SUB"},       {62, "FUNCTION"}, {63, "CALL"},
    {64, "EXEC"},    {65, "CLASS"},    {66, "DECLARE"},  {67, "EXTENDS"},   {68, "NEW"},      {69, "AS"},
    {70, "INTEGER"}, {71, "BOOLEAN"},  {72, "FLOAT"},    {73, "STRING"},    {74, "HANDLER"},  {75, "CONST"},
    {76, "PUBLIC"},  {77, "PRIVATE"},  {78, "THIS"},     {79, "SUPER"},     {80, "HBOUND"},   {81, "NULL"},
    {82, "TRUE"},    {83, "FALSE"},    {84, "LEFT"},     {85, "RIGHT"},     {86, "MID"},      {87, "LEN"},
    {88, "INSTR"},   {89, "CHR"},      {90, "ASC"},      {91, "VAL"},       {92, "STR"},      {93, "INT"},
    {94, "FRAC"},    {95, "SIN"},      {96, "COS"},      {97, "TAN"},       {98, "ATN"},      {99, "ANGLE"},
    {100, "ABS"},    {101, "SQRT"},    {102, "RAND"},    {103, "CLAMP"},    {104, "WRAP"},    {108, "Contents"},
};

}  // namespace

ICELexClass::~ICELexClass() = default;

const char* ICELexClass::tokenName(int32_t token) {
  // Numbers absent from the table, such as 0 or 16, give the fallback text, so the trace can print
  // any token.
  for (const TokenName& entry : kTokenNames) {
    if (entry.mToken == token) return entry.mName;
  }
  return "SSLexTokenNotFound";
}

SSLexLexeme* ICELexClass::completeLexeme(SSLexConsumer& consumer, int32_t token, const SSLexMark& end) {
  SSLexLexeme* lexeme = SSLex::completeLexeme(consumer, token, end);
  if (!lexeme) return lexeme;
  GrammarState& state = GrammarState::get();
  const char* text = lexeme->text();
  // A lone line break is written as a visible '\n' to keep the trace at one line per lexeme.
  state.trace() << "==> " << (text[0] == '\n' && text[1] == '\0' ? "'\\n'" : text) << "\n";
  // Must be read before mLastToken is overwritten with the current token on the next line.
  const bool afterDot = mLastToken == kDotToken;
  mLastToken = lexeme->token();
  if (lexeme->token() != kIdToken) return lexeme;
  int32_t kind = kIdToken;
  // After a dot the name is a member of the object's class (the innermost
  // scope, opened by the member prefix) or of its base classes, never a name
  // of the scopes around it.
  Symbol* symbol = nullptr;
  if (afterDot) {
    // Only the top scope is searched, so for a name after a dot the member prefix must have opened
    // the object's class before this lexeme is completed.
    symbol = state.scopes().empty() ? nullptr : state.scopes().top()->find(text, true);
  } else {
    symbol = state.scopes().lookup(text);
  }
  if (symbol) {
    // A symbol of kind 0 leaves the name a plain ID, as 0 is not an identifier token. Otherwise
    // the kind is the token: a local variable has kind 7, so its name becomes LocalID.
    if (symbol->getToken() != 0) kind = symbol->getToken();
  } else if (Symbol* constant = state.constants().find(text, true)) {
    kind = constant->getToken();
  }
  state.trace() << "Looked up Token '" << text << "' (" << kind << ") = '" << tokenName(kind) << "'\n";
  lexeme->setToken(kind);
  return lexeme;
}
