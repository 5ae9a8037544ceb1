/*
 * Supplies the helpers that the grammar's action classes share: access to the parse state, reading
 * and filling stack elements, finding the current scopes, and checking call arguments. The stacks
 * and constants come from the single GrammarState, so a change made through one action class is
 * seen by the others. Most element helpers accept a null element, which lets an action go on after
 * an earlier error.
 */
#include "language/parser/GrammarActions.h"

#include "language/ClassSymbol.h"
#include "language/ExprList.h"
#include "language/GeneralSymbolTable.h"
#include "language/ExprNode.h"
#include "language/ICEParser.h"
#include "language/ProcSymbol.h"
#include "language/TypeInfo.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/SSLexLexeme.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"

namespace {
const char kSource[] = "parser/Icered";
}  // namespace

ScopeStack& GrammarActions::scopes() { return GrammarState::get().scopes(); }

ControlStack& GrammarActions::controls() { return GrammarState::get().controls(); }

GeneralSymbolTable& GrammarActions::constants() { return GrammarState::get().constants(); }

ICEParser& GrammarActions::front() { return *ICEParser::getInstance(); }

bool GrammarActions::check(bool ok, const char* condition) {
  // Only logs the broken condition; the caller decides from the returned value whether to go on.
  if (!ok) ErrorLog::suspend(kSource, 0, condition);
  return ok;
}

const char* GrammarActions::textOf(const ICEYaccStackElement* element) {
  return element && element->lexeme() ? element->lexeme()->text() : "";
}

std::string GrammarActions::typeName(const TypeInfo* type) { return type ? type->getName() : "nothing"; }

ExprNode* GrammarActions::exprOf(const ICEYaccStackElement* element) { return nodeOf<ExprNode>(element); }

void GrammarActions::give(ICEYaccStackElement* element, ExprNode* node) {
  if (!element) return;
  element->setNode(node);
  // A null node also clears the type, so the element never pairs an old type with a new node.
  element->setType(node ? node->getType() : nullptr);
}

ClassSymbol* GrammarActions::classOf(const TypeInfo* type) {
  auto user = dynamic_cast<const UserType*>(type);
  return user ? user->getClassSymbol() : nullptr;
}

GeneralSymbolTable* GrammarActions::procedureScope() {
  // This alters the scope stack and is not a plain query: tables above the match are gone for
  // later lookups too. A procedure's table is recognised by its owner being a UserProcSymbol.
  return scopes().unwindTo([](const GeneralSymbolTable* table) {
    return dynamic_cast<const UserProcSymbol*>(table->getOwner()) != nullptr;
  });
}

GeneralSymbolTable* GrammarActions::classScope() {
  // With no parser or no current class, the scope stack is left untouched.
  ClassSymbol* current = ICEParser::exists() ? front().getCurrentClassIfAny() : nullptr;
  if (!current) return nullptr;
  GeneralSymbolTable* members = current->getMembers();
  return scopes().unwindTo([members](const GeneralSymbolTable* table) { return table == members; });
}

VarSymbol* GrammarActions::thisVariable() {
  // THIS lives in a procedure's own table, never in a class's members.
  if (scopes().empty()) return nullptr;
  auto symbol = dynamic_cast<VarSymbol*>(scopes().lookup(kThisName));
  // Token 0 is kThisKind. A variable of the same name but another kind is not accepted.
  return symbol && symbol->getToken() == 0 ? symbol : nullptr;
}

std::vector<ExprNode*> GrammarActions::sourceOrder(ExprList* arguments) {
  std::vector<ExprNode*> nodes;
  if (!arguments) return nodes;
  // Inserting at the front reverses the list: c, b, a becomes a, b, c.
  for (ExprNode* node : *arguments) nodes.insert(nodes.begin(), node);
  return nodes;
}

bool GrammarActions::checkArgumentTypes(const ProcSymbol* procedure, ExprList* arguments,
                                        const std::string& procName) {
  const std::vector<ExprNode*> nodes = sourceOrder(arguments);
  const std::vector<VarSymbol*>& params = procedure->getParams();
  bool fits = true;
  // Stops at the shorter of the two lists, so surplus arguments or parameters go unreported here.
  for (size_t i = 0; i < nodes.size() && i < params.size(); ++i) {
    TypeInfo* needs = params[i]->getType();
    TypeInfo* found = nodes[i] ? nodes[i]->getType() : nullptr;
    // An argument without a node is skipped and does not count as a misfit. One with a node but no
    // type is reported, with "nothing" as the type found.
    if (!nodes[i] || (needs && found && needs->assignType(found))) continue;
    // Messages count arguments from 1, so index 0 is reported as argument 1.
    const unsigned int number = unsigned(i + 1);
    error(XMsg("WRONG_ARG_TYPE", xarg("number", number), xarg("procname", procName),
               xarg("needs", typeName(needs)), xarg("found", typeName(found))));
    fits = false;
  }
  return fits;
}
