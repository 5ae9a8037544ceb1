#include "language/parser/ICEYaccClass.h"

#include "language/ClassSymbol.h"
#include "language/GeneralSymbolTable.h"
#include "language/ICEParser.h"
#include "language/SyntaxErrors.h"
#include "language/TypeList.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "language/parser/ICELexClass.h"
#include "language/parser/ICEYaccStackElement.h"
#include "util/XMsg.h"

#include <string>
#include <vector>

namespace {

// Productions the actions act on.
enum Production : uint32_t {
  kClassEnd = 11,
  kShortClassEnd = 12,
  kClassDeclaration = 13,
  kClassHead = 14,
  kClassHeadExtends = 15,
  kPrivateMember = 18,
  kMemberVariable = 23,
  kIntegerType = 49,
  kBooleanType = 50,
  kFloatType = 51,
  kStringType = 52,
  kHandlerType = 53,
  kClassType = 54,
};

constexpr int32_t kRightParenToken = 22;
constexpr int kClassToken = 10;
constexpr int kVarToken = 8;

const char* textOf(const ICEYaccStackElement* element) {
  return element && element->lexeme() ? element->lexeme()->text() : "";
}

}  // namespace

void resetGrammarState() {
  if (ICEParser::exists()) ICEParser::getInstance()->setCurrentClass(nullptr);
}

ICEYaccClass::ICEYaccClass(const char* tablePath) : SSYacc(tablePath) { resetGrammarState(); }

ICEYaccClass::~ICEYaccClass() = default;

SSYaccStackElement* ICEYaccClass::newStackElement() {
  auto element = new ICEYaccStackElement;
  element->handOver();
  return element;
}

ICEYaccStackElement* ICEYaccClass::element(uint32_t index) const {
  return dynamic_cast<ICEYaccStackElement*>(elementFromProduction(index));
}

SSYaccStackElement* ICEYaccClass::reduce(uint32_t production, uint32_t length) {
  ICEYaccStackElement* result = nullptr;
  switch (production) {
    case kClassDeclaration:
    case kClassHead:
      result = element(1);
      declareClass(result, nullptr, production == kClassHead);
      break;
    case kClassHeadExtends:
      result = element(1);
      declareClass(result, element(3), true);
      break;
    case kClassEnd:
      result = element(1);
      endClass();
      break;
    case kShortClassEnd:
      endClass();
      break;
    case kPrivateMember:
      result = element(1);
      if (result && result->getSymbol()) result->getSymbol()->setPublic(false);
      break;
    case kMemberVariable:
      result = element(0);
      declareMember(result, element(2));
      break;
    case kIntegerType:
    case kBooleanType:
    case kFloatType:
    case kStringType:
    case kHandlerType: {
      TypeInfo* types[] = {TypeList::getInteger(), TypeList::getBoolean(), TypeList::getFloat(),
                           TypeList::getString(), TypeList::getHandler()};
      result = element(0);
      if (result) result->setType(types[production - kIntegerType]);
      break;
    }
    case kClassType:
      result = element(0);
      findClassType(result);
      break;
    default:
      break;
  }
  if (result) return result;
  if (length > 0) return elementFromProduction(0);
  return newStackElement();
}

void ICEYaccClass::declareClass(ICEYaccStackElement* head, ICEYaccStackElement* base, bool open) {
  ICEParser* parser = ICEParser::getInstance();
  ClassSymbolTable& classes = parser->getClassTable();
  const std::string name = textOf(head);
  const SSLexLexeme* at = head ? head->lexeme() : nullptr;
  if (classes.find(name, true)) {
    reportGrammarError(at, kFatalErrorLimit, XMsg("CANNOT_REOPEN_CLASS", xarg("classname", name)).str());
    return;
  }
  ClassSymbol* baseClass = nullptr;
  if (base) {
    if (Symbol::namesEqual(textOf(base), name)) {
      reportGrammarError(at, kFatalErrorLimit, XMsg("CANNOT_EXTEND_SELF", xarg("classname", name)).str());
      return;
    }
    auto baseType = dynamic_cast<UserType*>(base->getType());
    baseClass = baseType ? baseType->getClassSymbol() : nullptr;
    if (!baseClass) return;  // its type already reported what was wrong
    baseClass->setUsedAsBase(true);
  }

  auto symbol = new ClassSymbol(name, baseClass ? baseClass->getMembers() : nullptr);
  symbol->setToken(kClassToken);
  symbol->setType(TypeList::getInstance()->getUserType(name, baseClass ? baseClass->getType() : nullptr, symbol));
  if (baseClass) symbol->getMembers()->getIDPool().startAfter(baseClass->getMembers()->getIDPool());
  classes.add(symbol);
  if (head) head->setSymbol(symbol);
  if (!open) return;
  symbol->setClosed(false);
  symbol->getMembers()->setOwner(symbol);
  parser->setCurrentClass(symbol);
}

void ICEYaccClass::endClass() {
  ICEParser* parser = ICEParser::getInstance();
  ClassSymbol* current = parser->getCurrentClass();
  if (!current) return;
  if (current->getMembers()) current->getMembers()->renumber();
  current->setClosed(true);
  parser->setCurrentClass(nullptr);
}

void ICEYaccClass::declareMember(ICEYaccStackElement* name, ICEYaccStackElement* type) {
  ICEParser* parser = ICEParser::getInstance();
  ClassSymbol* current = parser->getCurrentClass();
  TypeInfo* memberType = type ? type->getType() : nullptr;
  if (!current || !current->getMembers() || !memberType) return;
  const std::string memberName = textOf(name);
  if (current->getMembers()->find(memberName, true)) {
    reportGrammarError(name ? name->lexeme() : nullptr, kFatalErrorLimit,
                       XMsg("DUPLICATE_NAME", xarg("name", memberName)).str());
    return;
  }
  auto variable = new VarSymbol(memberName, memberType, kVarToken);
  variable->setParent(current);
  current->getMembers()->add(variable);
  if (name) name->setSymbol(variable);
}

void ICEYaccClass::findClassType(ICEYaccStackElement* name) {
  ClassSymbolTable& classes = ICEParser::getInstance()->getClassTable();
  const std::string className = textOf(name);
  auto symbol = dynamic_cast<ClassSymbol*>(classes.find(className, true));
  if (!symbol) symbol = classes.findExternalClass(className);
  if (!symbol) {
    reportGrammarError(name ? name->lexeme() : nullptr, kFatalErrorLimit,
                       XMsg("UNDEFINED_CLASS", xarg("classname", className)).str());
    return;
  }
  if (name) name->setType(symbol->getType());
}

int ICEYaccClass::error(uint32_t state, SSLexLexeme* lookahead) {
  std::vector<int32_t> valid = validTokens(state);
  std::string expected;
  bool parenExpected = false;
  for (int32_t token : valid) {
    if (!expected.empty()) expected += ", ";
    expected += ICELexClass::tokenName(token);
    parenExpected = parenExpected || token == kRightParenToken;
  }
  const char* text = lookahead ? lookahead->text() : "";
  const bool lineEnd = text[0] == '\n';
  const std::string found = lineEnd ? "EOL" : text;

  ICEParser* parser = ICEParser::getInstance();
  const char* fileName = parser->getSourceFileName();
  const char* foundText = found.c_str();
  const char* expectedText = expected.c_str();
  unsigned long line = lookahead ? lookahead->line() : 0;
  auto file = xarg("filename", fileName);
  auto where = xarg("line", line);
  auto what = xarg("found", foundText);
  XMsg message;
  if (parenExpected && found == "=") {
    message = XMsg("UNDECLARED_VARIABLE", file, what, where);
  } else if (lineEnd && expected == "=") {
    message = XMsg("MISSING_CALL", file, what, where);
  } else if (parenExpected) {
    message = XMsg("MISSING_expectRParen", file, what, where);
  } else if (valid.size() == 1) {
    message = XMsg("PARSER_ERRORONE", file, xarg("expected", expectedText), what, where);
  } else {
    message = XMsg("PARSER_ERROR", file, xarg("expected", expectedText), what, where);
  }
  parser->getErrorStream() << message.str() << "\n";
  parser->setErrorCount(parser->getErrorCount() + 1);
  return errorTokenRecovery();
}
