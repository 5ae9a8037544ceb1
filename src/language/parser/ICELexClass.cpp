#include "language/parser/ICELexClass.h"

#include "language/Symbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/SSLexLexeme.h"

namespace {

constexpr int32_t kIdToken = 10;
constexpr int32_t kDotToken = 24;
constexpr int32_t kEolToken = 2;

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

constexpr int32_t kFirstNameToken = 3;   // ClassID
constexpr int32_t kLastNameToken = 10;   // ID
constexpr int32_t kConstantNameToken = 9;  // ConstID
constexpr int32_t kFirstWordOperator = 32;  // Mod
constexpr int32_t kLastWordOperator = 36;   // Xor
constexpr int32_t kFirstKeyword = 45;    // IF
constexpr int32_t kLastKeyword = 104;    // WRAP

// Each token kind in the words of the language reference. Keywords and
// operators are written as the author types them.
const TokenName kAuthorWords[] = {
    {-2, "an error"},
    {-1, "the end of the file"},
    {2, "the end of the line"},
    {3, "a class name"},
    {4, "a sub name"},
    {5, "a function name"},
    {6, "a parameter name"},
    {7, "a local variable name"},
    {8, "a member variable name"},
    {9, "a constant name"},
    {10, "a name"},
    {11, "a number"},
    {12, "a hexadecimal number"},
    {13, "a decimal number"},
    {14, "a decimal number"},
    {15, "a decimal number"},
    {20, "a string"},
    {21, "'('"},
    {22, "')'"},
    {23, "','"},
    {24, "'.'"},
    {25, "':'"},
    {26, "'+'"},
    {27, "'-'"},
    {28, "'/'"},
    {29, "'*'"},
    {30, "'^'"},
    {31, "'\\'"},
    {32, "'mod'"},
    {33, "'or'"},
    {34, "'and'"},
    {35, "'not'"},
    {36, "'xor'"},
    {37, "'='"},
    {38, "'<>'"},
    {39, "'<'"},
    {40, "'>'"},
    {41, "'<='"},
    {42, "'>='"},
    {43, "'&'"},
    {44, "a character ICE does not use"},
    {45, "'if'"},
    {46, "'then'"},
    {47, "'else'"},
    {48, "'elseif'"},
    {49, "'end'"},
    {50, "'for'"},
    {51, "'to'"},
    {52, "'step'"},
    {53, "'next'"},
    {54, "'do'"},
    {55, "'loop'"},
    {56, "'while'"},
    {57, "'until'"},
    {58, "'exit'"},
    {59, "'select'"},
    {60, "'case'"},
    {61, "'sub'"},
    {62, "'function'"},
    {63, "'call'"},
    {64, "'exec'"},
    {65, "'class'"},
    {66, "'declare'"},
    {67, "'extends'"},
    {68, "'new'"},
    {69, "'as'"},
    {70, "'integer'"},
    {71, "'boolean'"},
    {72, "'float'"},
    {73, "'string'"},
    {74, "'handler'"},
    {75, "'const'"},
    {76, "'public'"},
    {77, "'private'"},
    {78, "'this'"},
    {79, "'super'"},
    {80, "'hbound'"},
    {81, "'null'"},
    {82, "'true'"},
    {83, "'false'"},
    {84, "'left'"},
    {85, "'right'"},
    {86, "'mid'"},
    {87, "'len'"},
    {88, "'instr'"},
    {89, "'chr'"},
    {90, "'asc'"},
    {91, "'val'"},
    {92, "'str'"},
    {93, "'int'"},
    {94, "'frac'"},
    {95, "'sin'"},
    {96, "'cos'"},
    {97, "'tan'"},
    {98, "'atn'"},
    {99, "'xyangle'"},
    {100, "'abs'"},
    {101, "'sqrt'"},
    {102, "'rand'"},
    {103, "'clamp'"},
    {104, "'wrap'"},
    {108, "the text of a string"},
};

}  // namespace

ICELexClass::~ICELexClass() = default;

const char* ICELexClass::authorWords(int32_t token) {
  for (const TokenName& entry : kAuthorWords) {
    if (entry.mToken == token) return entry.mName;
  }
  return tokenName(token);
}

bool ICELexClass::isReservedWord(int32_t token) {
  return (token >= kFirstWordOperator && token <= kLastWordOperator) ||
         (token >= kFirstKeyword && token <= kLastKeyword);
}

bool ICELexClass::isName(int32_t token) { return token >= kFirstNameToken && token <= kLastNameToken; }

bool ICELexClass::isConstantName(int32_t token) { return token == kConstantNameToken; }

const char* ICELexClass::tokenName(int32_t token) {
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
  state.trace() << "==> " << (text[0] == '\n' && text[1] == '\0' ? "'\\n'" : text) << "\n";
  const bool afterDot = mLastToken == kDotToken;
  const bool lineStart = mLastToken == 0 || mLastToken == kEolToken;
  mLastToken = lexeme->token();
  if (lexeme->token() != kIdToken) {
    if (lineStart) mLineStart = lexeme->token();
    return lexeme;
  }
  int32_t kind = kIdToken;
  if (afterDot) {
    Symbol* member = state.scopes().empty() ? nullptr : state.scopes().top()->find(text, true);
    if (member && member->getToken() != 0) kind = member->getToken();
  } else if (Symbol* symbol = state.scopes().lookup(text)) {
    if (symbol->getToken() != 0) kind = symbol->getToken();
  } else if (Symbol* constant = state.constants().find(text, true)) {
    kind = constant->getToken();
  }
  state.trace() << "Looked up Token '" << text << "' (" << kind << ") = '" << tokenName(kind) << "'\n";
  lexeme->setToken(kind);
  if (lineStart) mLineStart = kind;
  return lexeme;
}
