/*
 * Turns reductions of statement productions into nodes of the syntax tree. reduce picks an action
 * by production number; the action reads its parts with el, chooses the element that carries the
 * result with takeResult, and leaves the finished node there for a later production to pick up. IF
 * clauses, loops and CASE clauses are also pushed on the control stack, so that the statements
 * read inside them go to the stack's current body. A part that failed earlier carries no usable
 * node, and the actions then return or leave it out without a second error.
 */
#include "language/parser/StatementActions.h"

#include "language/ArraySymbol.h"
#include "language/BodyNode.h"
#include "language/CallIndNode.h"
#include "language/CallNode.h"
#include "language/CaseClause.h"
#include "language/DoNode.h"
#include "language/ExitNode.h"
#include "language/ExprList.h"
#include "language/ForNode.h"
#include "language/FuncExpr.h"
#include "language/GeneralSymbolTable.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/LvalueExpr.h"
#include "language/NewArrayExpr.h"
#include "language/NotExpr.h"
#include "language/ProcSymbol.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"
#include "language/parser/ControlStack.h"
#include "language/parser/GrammarState.h"
#include "language/ICEParser.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/ScopeStack.h"
#include "util/XMsg.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <string>
#include <typeinfo>

namespace {

// The line (from 1) below the given one at which the file declares the name
// (a variable, a sub, a function or a constant), or 0. The grammar reads a
// file once from the top, so such a name is not known yet where it is used.
unsigned long lineDeclaringBelow(const char* path, const std::string& name, unsigned long line) {
  if (path == nullptr || name.empty()) return 0;
  // The name is pasted into a regular expression below, so a character with a meaning there, such
  // as a dot or a bracket, ends the search with 0 instead of being misread.
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return 0;
  }
  std::ifstream file(path, std::ios::binary);
  // Fits lines such as "private speed as integer", "sub speed" or "public const SPEED", in upper
  // or lower case. The word boundary keeps "sub speedUp" from counting as a declaration of speed.
  const std::regex declaration("^\\s*(?:(?:private|public)\\s+)?(?:(?:sub|function|const)\\s+" + name + "\\b|" + name +
                                   "\\s+as\\s)",
                               std::regex::icase);
  std::string text;
  for (unsigned long number = 1; std::getline(file, text); ++number) {
    if (number > line && std::regex_search(text, declaration)) return number;
  }
  return 0;
}

}  // namespace

void StatementActions::undefinedName(const ICEYaccStackElement* element) {
  const std::string name = textOf(element);
  // Without a lexeme the line is 0, and the search then covers the whole file.
  const unsigned long line = element && element->lexeme() ? element->lexeme()->line() : 0;
  const unsigned long declared = lineDeclaringBelow(front().getCurrentFile(), name, line);
  if (declared != 0) {
    fatal(XMsg("UNDEFINED_VAR_BELOW", xarg("badsym", name), xarg("line", declared)));
  } else {
    fatal(XMsg("UNDEFINED_VAR", xarg("badsym", name)));
  }
}

// Productions that need no action fall to the default. Numbers that differ just in an optional
// part or in where a part stands share a handler, which is told which of them it was, as
// declareLocal is told by 76 that it has an array.
void StatementActions::reduce(uint32_t production) {
  switch (production) {
    case 64:
    case 65:
    case 66:
      variableReference();
      break;
    case 68:
      takeResult(0);
      undefinedName(el(0));
      break;
    case 69:
    case 70:
      takeResult(0);
      procedureScope();
      // The statement is the second element in production 69 and the first in 70.
      addToCurrentBody(production == 69 ? 1 : 0);
      break;
    case 73:
      // Without a node the element is passed over by addToCurrentBody.
      if (ICEYaccStackElement* result = takeResult(0)) result->setNode(nullptr);
      break;
    case 74:
      takeResult(0);
      break;
    case 75:
    case 76:
      declareLocal(production == 76);
      break;
    case 77:
      assignment();
      break;
    case 78:
      callStatement();
      break;
    case 79:
      execStatement();
      break;
    case 113:
      exitStatement();
      break;
    case 123:
      condition();
      break;
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 118:
    case 119:
    case 120:
      ifProduction(production);
      break;
    case 121:
    case 122: {
      // The loop goes on the stack as soon as its opening word is read, before its head is known,
      // so that it is there for the statements of its body. forHead and doLoop find it again on
      // the word's element and fill in the rest.
      ICEYaccStackElement* word = takeResult(0);
      StmtNode* loop = production == 121 ? static_cast<StmtNode*>(new ForNode) : new DoNode;
      loop->setText(textOf(word));
      controls().push(loop);
      if (word) word->setNode(loop);
      break;
    }
    case 91:
    case 92:
      forHead(production == 92);
      break;
    case 93:
      controls().pop();
      break;
    case 94:
    case 95:
    case 96:
    case 97:
    case 98:
      doLoop(production);
      break;
    case 106:
    case 107:
      // The pop has to happen with or without a result element, or later statements would go into
      // a body that has ended. It also brings a clause that caseProduction only pushed onto an
      // element, where productions 102 to 104 look for it.
      if (ICEYaccStackElement* result = takeResult(production == 106 ? 0 : 1)) {
        result->setNode(controls().pop());
      } else {
        controls().pop();
      }
      break;
    case 102:
    case 103:
    case 104:
    case 109:
    case 110:
    case 111:
    case 112:
      caseProduction(production);
      break;
    case 99:
      selectWith(0, 1);
      break;
    case 100:
      selectWith(0, 2);
      break;
    case 105:
      takeResult(2);
      break;
    default:
      break;
  }
}

void StatementActions::variableReference() {
  ICEYaccStackElement* result = takeResult(0);
  const char* name = textOf(result);
  // The cast gives null for a name that stands for something else, such as a procedure, and for a
  // name that is not found, so both end in the same error.
  auto variable = dynamic_cast<VarSymbol*>(scopes().lookup(name));
  if (!variable) {
    error(XMsg("NONVAR_USED_AS_VAR", xarg("badsym", name)));
    return;
  }
  auto node = new VarLvalue(variable);
  result->setSymbol(variable);
  give(result, node);
}

void StatementActions::addToCurrentBody(uint32_t index) {
  ICEYaccStackElement* line = el(index);
  // A plain local declaration, for one, leaves no node, as it needs no statement.
  if (!line || !line->getNode()) return;
  auto statement = dynamic_cast<StmtNode*>(line->getNode());
  if (!statement) return;  // what a failed statement left behind
  StmtNode* top = controls().top();
  GrammarState::get().trace() << "Adding " << statement->className() << " to "
                              << (top ? top->className() : "NULL") << "\n";
  // What is wrong with the statement is reported where the statement is.
  takeResult(index);
  addStatement(controls().currentBody(), statement);
  // In production 69 the statement was element 1, so the result has to go back to element 0.
  takeResult(0);
}

void StatementActions::addStatement(BodyNode* body, StmtNode* statement) {
  if (!statement || !body) return;
  // An accepted call of the parent's Init must not run into the second error, which is why the
  // other branch rules such calls out again.
  if (statement->isSuperInitCall() && !body->noteSuperInitCall()) {
    std::string procName;
    std::string className;
    // The names in the message come from the scopes: the owner of the innermost one is the
    // procedure, the owner of its parent the class. Either stays empty where there is no owner.
    if (!scopes().empty()) {
      GeneralSymbolTable* scope = scopes().top();
      if (scope->getOwner()) procName = scope->getOwner()->getName();
      if (scope->hasParent() && scope->getParent()->getOwner()) className = scope->getParent()->getOwner()->getName();
    }
    error(XMsg("CANT_CALL_SUPER_INIT_HERE", xarg("proc", procName), xarg("class", className)));
  } else if (!statement->isSuperInitCall() && statement->isInitCall()) {
    error(XMsg("CANT_CALL_INIT"));
  }
  body->add(statement);
}

// The type is element 2 of a plain declaration; an array has its size there and its type at 5.
// Both kinds add a symbol to the procedure's scope, but only an array leaves a statement, since
// its elements are made when the program reaches the declaration.
void StatementActions::declareLocal(bool array) {
  ICEYaccStackElement* result = takeResult(0);
  if (!result) return;
  result->setNode(nullptr);
  TypeInfo* type = typeOf(el(array ? 5 : 2));
  GeneralSymbolTable* scope = procedureScope();
  if (!type || !scope) return;  // the type clause reported why
  const std::string name = textOf(result);
  if (!array) {
    scope->add(new VarSymbol(name, type, kLocalKind));
    return;
  }
  auto variable = new ArraySymbol(name, type, kLocalKind);
  // Added before the size is checked, so that a bad size gives one error and later uses of the
  // name still find the array.
  scope->add(variable);
  ICEYaccStackElement* size = el(2);
  ExprNode* sizeNode = exprOf(size);
  if (!sizeNode || !typeOf(size) || !typeOf(size)->isNumeric()) {
    error(XMsg("INVALID_ARRAY_SIZE", xarg("type", typeName(typeOf(size))), xarg("name", name)));
    return;
  }
  // An array of size 10 becomes the assignment of a new array of 10 elements to the variable.
  result->setNode(new SetNode(new VarLvalue(variable), new NewArrayExpr(type, sizeNode)));
}

void StatementActions::assignment() {
  ICEYaccStackElement* result = takeResult(0);
  auto target = nodeOf<LvalueExpr>(el(0));
  ExprNode* value = exprOf(el(2));
  if (!target || !value) return;  // reported where the part failed
  TypeInfo* targetType = target->getType();
  TypeInfo* valueType = value->getType();
  // After a mismatch the target expression is still on the result. It is no statement, so
  // addToCurrentBody drops it.
  if (!targetType || !valueType || !targetType->assignType(valueType)) {
    error(XMsg("INCOMPATIBLE_ASSIGNMENT", xarg("lefttype", typeName(targetType)),
               xarg("righttype", typeName(valueType))));
    return;
  }
  result->setNode(new SetNode(target, value));
}

void StatementActions::callStatement() {
  ICEYaccStackElement* result = takeResult(1);
  auto procedure = dynamic_cast<ProcSymbol*>(result ? result->getSymbol() : nullptr);
  if (!procedure) {
    if (result) result->setNode(nullptr);
    return;  // the procedure reference reported why
  }
  ExprNode* receiver = exprOf(result);
  auto arguments = nodeOf<ExprList>(el(2));
  // A missing argument list counts as no arguments. The types are compared only when the count is
  // right, because with 3 arguments for 2 parameters there is no sound pairing. The call node is
  // built even after an error, so the statement keeps its place in the body.
  const int found = arguments ? int(arguments->size()) : 0;
  const unsigned int needs = unsigned(procedure->getParamCount());
  if (unsigned(found) != needs) {
    error(XMsg("WRONG_ARG_COUNT", xarg("procname", procedure->getName()), xarg("found", found),
               xarg("needs", needs)));
  } else {
    checkArgumentTypes(procedure, arguments, procedure->getName());
  }
  result->setNode(new CallNode(new FuncExpr(procedure, receiver, arguments)));
}

void StatementActions::execStatement() {
  ICEYaccStackElement* result = takeResult(1);
  auto handler = nodeOf<LvalueExpr>(result);
  TypeInfo* type = typeOf(result);
  // The call goes through a variable, so an lvalue is needed as well as a handler type. On failure
  // the node is cleared and no statement is added.
  if (!handler || !type || !type->isHandler()) {
    if (result) result->setNode(nullptr);
    error(XMsg("INVALID_EXEC", xarg("type", typeName(type))));
    return;
  }
  result->setNode(new CallIndNode(handler));
}

void StatementActions::exitStatement() {
  ICEYaccStackElement* result = takeResult(1);
  const char* word = textOf(result);
  StmtNode* target = controls().find(word);
  if (!target) {
    error(XMsg("INVALID_EXIT", xarg("type", word)));
    return;
  }
  // The exit keeps both the construct it leaves and the innermost one it stands in; they differ
  // when an EXIT FOR stands inside an IF.
  auto exit = new ExitNode(target);
  exit->setEnclosing(controls().top());
  result->setNode(exit);
}

// Only reports: the expression stays on the result, so the IF or loop around a bad condition is
// still built and its body still checked.
void StatementActions::condition() {
  ICEYaccStackElement* result = takeResult(0);
  TypeInfo* type = typeOf(result);
  if (!exprOf(result)) return;  // reported where it failed
  if (!type || !type->isBoolean()) error(XMsg("ILLEGAL_CONDITION_TYPE", xarg("type", typeName(type))));
}

// Production 118 opens the first clause of an IF, 119 closes the clause before and opens the next
// with a condition, 120 does the same without a condition, and 89 and 90 close the last. The other
// productions carry the clauses on elements and gather them in an IfNode.
void StatementActions::ifProduction(uint32_t production) {
  switch (production) {
    case 118:
    case 119: {
      if (production == 119) controls().pop();
      ICEYaccStackElement* result = takeResult(1);
      // The condition has to be read before setNode below puts the clause in its place.
      auto clause = new IfClause(exprOf(result));
      controls().push(clause);
      if (production == 119 && result) result->setNode(clause);
      break;
    }
    case 120:
      controls().pop();
      controls().push(new IfClause(nullptr));
      break;
    case 84:
    case 88: {
      ICEYaccStackElement* result = takeResult(production == 84 ? 1 : 2);
      // Productions 118 and 120 leave their clause on the stack alone, so it is fetched from there
      // while it is still the top.
      if (result) result->setNode(dynamic_cast<IfClause*>(controls().top()));
      break;
    }
    case 87: {
      auto clause = nodeOf<IfClause>(el(0));
      if (ICEYaccStackElement* result = takeResult(1)) result->setNode(clause);
      break;
    }
    case 83:
    case 86:
    case 82: {
      auto first = nodeOf<IfClause>(el(0));
      auto second = production == 82 ? nodeOf<IfClause>(el(1)) : nullptr;
      ICEYaccStackElement* result = takeResult(0);
      // The clauses were read first because the new node replaces the one on element 0.
      auto node = new IfNode;
      if (first) node->add(first);
      if (second) node->add(second);
      if (result) result->setNode(node);
      break;
    }
    case 85: {
      ICEYaccStackElement* result = takeResult(0);
      auto node = nodeOf<IfNode>(result);
      auto clause = nodeOf<IfClause>(el(1));
      if (check(node != nullptr, "ifNode") && clause) node->add(clause);
      break;
    }
    case 80:
    case 81: {
      auto first = nodeOf<IfClause>(el(0));
      auto last = production == 80 ? nodeOf<IfClause>(el(2)) : nullptr;
      ICEYaccStackElement* result = takeResult(1);
      auto node = nodeOf<IfNode>(result);
      if (!check(node != nullptr, "ifNode")) break;
      // The node already holds the clauses in the middle, so the first one goes in front: with b
      // in the node, a added first and c last give a, b, c.
      if (first) node->addFirst(first);
      if (last) node->add(last);
      break;
    }
    case 89:
    case 90:
      controls().pop();
      break;
    default:
      break;
  }
}

bool StatementActions::numericForPart(const ICEYaccStackElement* part, const char* name) {
  TypeInfo* type = typeOf(part);
  if (!exprOf(part)) return false;  // reported where the part failed
  if (type && type->isNumeric()) return true;
  error(XMsg("INVALID_FOR_TYPE", xarg("part", name), xarg("type", typeName(type))));
  return false;
}

void StatementActions::forHead(bool withStep) {
  ICEYaccStackElement* result = takeResult(0);
  auto loop = nodeOf<ForNode>(result);
  if (!check(loop != nullptr, "theNode")) return;
  auto variable = nodeOf<LvalueExpr>(el(1));
  bool fits = variable != nullptr;
  // The check stands left of && so that it runs for each part; the other way round the first bad
  // part would hide the errors in those after it.
  fits = numericForPart(el(1), "variable") && fits;
  fits = numericForPart(el(3), "start") && fits;
  fits = numericForPart(el(5), "final value") && fits;
  ExprNode* step = nullptr;
  if (withStep) {
    fits = numericForPart(el(7), "step") && fits;
    step = exprOf(el(7));
    // With a step of zero the loop variable would never move towards the final value. A head
    // without a step passes null to setParts.
    if (step && step->isZero()) error(XMsg("STEP_CANT_BE_ZERO"));
  }
  if (fits) loop->setParts(variable, exprOf(el(3)), exprOf(el(5)), step);
}

void StatementActions::doLoop(uint32_t production) {
  ICEYaccStackElement* result = takeResult(0);
  auto loop = nodeOf<DoNode>(result);
  if (!check(loop != nullptr, "doNode") || production == 98) return;
  // Productions 94 and 95 test before the body, 96 and 97 after it, and 98 has no condition. UNTIL
  // is stored as its negation, so UNTIL n > 5 becomes NOT (n > 5) and the node needs just one kind
  // of condition.
  const bool atTop = production == 94 || production == 95;
  const bool until = production == 95 || production == 97;
  ExprNode* condition = exprOf(el(atTop ? 2 : 5));
  if (!condition) return;  // reported where it failed
  if (until) condition = new NotExpr(TypeList::getBoolean(), condition);
  if (atTop) {
    loop->setConditions(condition, nullptr);
  } else {
    loop->setConditions(nullptr, condition);
  }
}

// A clause with the values 1, 2 runs through 112, which starts the list with 1, then 111, which
// appends 2, then 109, which opens the clause with the list. Production 110 opens a clause without
// values. 104 starts the select node with its first clause, and 102 and 103 append the others.
void StatementActions::caseProduction(uint32_t production) {
  switch (production) {
    case 109: {
      ICEYaccStackElement* result = takeResult(1);
      auto values = nodeOf<ExprList>(result);
      controls().push(values ? new CaseClause(values) : new CaseClause);
      break;
    }
    case 110:
      controls().push(new CaseClause);
      break;
    case 112: {
      ICEYaccStackElement* result = takeResult(0);
      ExprNode* value = exprOf(result);
      auto values = new ExprList;
      if (value) values->add(value);
      if (result) result->setNode(values);
      break;
    }
    case 111: {
      ICEYaccStackElement* result = takeResult(0);
      auto values = nodeOf<ExprList>(result);
      ExprNode* value = exprOf(el(2));
      if (values && value) values->add(value);
      break;
    }
    case 104: {
      ICEYaccStackElement* result = takeResult(0);
      auto clause = nodeOf<CaseClause>(result);
      auto select = new SelectNode;
      if (clause) select->add(clause);
      if (result) result->setNode(select);
      break;
    }
    case 102:
    case 103: {
      ICEYaccStackElement* result = takeResult(0);
      auto select = nodeOf<SelectNode>(result);
      auto clause = nodeOf<CaseClause>(el(1));
      if (check(select != nullptr, "selNode") && clause) select->add(clause);
      break;
    }
    default:
      break;
  }
}

// Runs when the clauses are already in the select node, because their values can be checked only
// once the selector's type is known.
void StatementActions::selectWith(uint32_t selectorIndex, uint32_t selectIndex) {
  ExprNode* selector = exprOf(el(selectorIndex));
  ICEYaccStackElement* result = takeResult(selectIndex);
  auto select = nodeOf<SelectNode>(result);
  if (!check(select != nullptr, "selNode") || !selector) return;  // a missing selector was reported where it failed
  TypeInfo* type = selector->getType();
  if (!type || type->isArray() || type->isNull()) {
    error(XMsg("INVALID_SELECT_TYPE", xarg("type", typeName(type))));
    return;
  }
  // Every value is compared with the selector in the selector's type.
  for (CaseClause* clause : select->clauses()) {
    // The loop goes on after a mismatch, so each bad value gets its own error, and the selector is
    // set all the same.
    for (ExprNode* value : *clause->getValues()) {
      TypeInfo* valueType = value ? value->getType() : nullptr;
      if (!valueType || !type->compareType(valueType)) {
        error(XMsg("INCOMPATIBLE_CASE", xarg("type", typeName(valueType)), xarg("selector", type->getName())));
      }
    }
  }
  select->setSelector(selector);
}
