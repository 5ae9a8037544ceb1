#ifndef QV_LANGUAGE_PARSER_GRAMMARACTIONS_H
#define QV_LANGUAGE_PARSER_GRAMMARACTIONS_H

#include "language/parser/ICEYaccClass.h"
#include "language/parser/ICEYaccStackElement.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassSymbol;
class ControlStack;
class ExprList;
class ExprNode;
class ProcSymbol;
class GeneralSymbolTable;
class ICEParser;
class ScopeStack;
class Symbol;
class TypeInfo;
class VarSymbol;
class XMsg;

// What the actions of every part of the grammar use: the elements of the
// production being reduced, the shared stacks, the error reports and the
// checks of broken invariants (reported as assertions of "parser/Icered";
// the action then goes on).
class GrammarActions {
public:
  // The token an identifier naming a symbol is given: the symbol's kind.
  enum SymbolKind : int {
    kThisKind = 0,
    kSubKind = 4,
    kFuncKind = 5,
    kParmKind = 6,
    kLocalKind = 7,
    kVarKind = 8,
    kConstKind = 9,
    kClassKind = 10,
  };
  // The names the actions look up or compare with, letter case ignored.
  static constexpr const char* kThisName = "THIS";
  static constexpr const char* kInitName = "INIT";
  static constexpr const char* kDestroyName = "DESTROY";

protected:
  explicit GrammarActions(ICEYaccClass& parser) : mParser(parser) {}

  ICEYaccStackElement* el(uint32_t index) const { return mParser.element(index); }
  ICEYaccStackElement* takeResult(uint32_t index) { return mParser.takeResult(index); }
  void error(const XMsg& message) { mParser.reportError(message); }
  void fatal(const XMsg& message) { mParser.reportFatalError(message); }

  static ScopeStack& scopes();
  static ControlStack& controls();
  static GeneralSymbolTable& constants();
  static ICEParser& front();

  // False, with the assertion of that condition text, when ok is false.
  static bool check(bool ok, const char* condition);
  // The text of an element's lexeme; "" when it has none.
  static const char* textOf(const ICEYaccStackElement* element);
  // A type's name for a message; "nothing" for none.
  static std::string typeName(const TypeInfo* type);
  static TypeInfo* typeOf(const ICEYaccStackElement* element) { return element ? element->getType() : nullptr; }
  // The element's node as that class; none when it is another one.
  template <class T>
  static T* nodeOf(const ICEYaccStackElement* element) {
    return element ? dynamic_cast<T*>(element->getNode()) : nullptr;
  }
  static ExprNode* exprOf(const ICEYaccStackElement* element);
  // The node becomes the element's, with the node's type.
  static void give(ICEYaccStackElement* element, ExprNode* node);
  // The class symbol of a class type; none for other types.
  static ClassSymbol* classOf(const TypeInfo* type);
  // The table of the procedure being read, or the member table of the class
  // being read, with whatever a broken line left open above it removed;
  // none outside one.
  static GeneralSymbolTable* procedureScope();
  static GeneralSymbolTable* classScope();
  // The THIS variable of the procedure being read; none outside one.
  static VarSymbol* thisVariable();

  // The arguments of a call in source order (the list holds them last
  // first); empty without a list.
  static std::vector<ExprNode*> sourceOrder(ExprList* arguments);
  // Reports each argument whose type the parameter it is passed to does
  // not take; true when all fit. The counts must agree already.
  bool checkArgumentTypes(const ProcSymbol* procedure, ExprList* arguments, const std::string& procName);

  ICEYaccClass& mParser;
};

#endif
