/*
 * Builds expression nodes for operands, calls and literals while the parser reduces. reduce()
 * picks an action by production number; the action takes one right-hand element as result, reads
 * the others, and leaves node, type and symbol on the result for the next reduction to use. Member
 * access spans two reductions: memberPrefix() pushes the object's member table before the name is
 * read, and dotMember() or dotProcedure() pops it. Procedure references likewise prepare a symbol
 * and a receiver node that call() or handlerValue() later combines. A missing symbol or node
 * mostly means an error already reported, so actions then stop quietly.
 */
#include "language/parser/PrimaryActions.h"

#include "language/ArraySymbol.h"
#include "language/BuiltInProc.h"
#include "language/ClassSymbol.h"
#include "language/ConstSymbol.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/FuncExpr.h"
#include "language/GeneralSymbolTable.h"
#include "language/HandlerExpr.h"
#include "language/HboundExpr.h"
#include "language/IntConst.h"
#include "language/NewExpr.h"
#include "language/NullConst.h"
#include "language/ProcSymbol.h"
#include "language/StringConst.h"
#include "language/SubscriptLvalue.h"
#include "language/SuperExpr.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/ScopeStack.h"
#include "language/parser/StatementActions.h"
#include "util/XMsg.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// One row ties a production to the built-in it calls. The result type is held as a function, so
// the type is fetched when a call is built and not when the table is set up.
struct Builtin {
  uint32_t mProduction;
  const char* mName;
  const char* mLetters;
  int mNumber;
  TypeInfo* (*mResult)();
};

// A built-in with an optional argument has two rows. The two bi_instr rows share number 6 because
// builtin() supplies the missing argument, while bi_mid3 and bi_mid2 differ in number and letters.
const Builtin kBuiltins[] = {
    {154, "bi_left", "si", 1, TypeList::getString},   {155, "bi_right", "si", 2, TypeList::getString},
    {156, "bi_mid3", "sii", 4, TypeList::getString},  {157, "bi_mid2", "si", 3, TypeList::getString},
    {158, "bi_len", "s", 5, TypeList::getInteger},    {159, "bi_instr", "ssi", 6, TypeList::getInteger},
    {160, "bi_instr", "ssi", 6, TypeList::getInteger}, {161, "bi_chr", "i", 7, TypeList::getString},
    {162, "bi_asc", "s", 8, TypeList::getInteger},    {163, "bi_val", "s", 9, TypeList::getFloat},
    {164, "bi_str", "f", 10, TypeList::getString},    {165, "bi_int", "f", 11, TypeList::getInteger},
    {166, "bi_frac", "f", 12, TypeList::getFloat},    {167, "bi_sin", "f", 13, TypeList::getFloat},
    {168, "bi_cos", "f", 14, TypeList::getFloat},     {169, "bi_tan", "f", 15, TypeList::getFloat},
    {170, "bi_atn", "f", 16, TypeList::getFloat},     {171, "bi_angle", "ff", 17, TypeList::getFloat},
    {172, "bi_abs", "f", 21, TypeList::getFloat},     {173, "bi_sqrt", "f", 22, TypeList::getFloat},
    {174, "bi_rand", "i", 23, TypeList::getInteger},  {175, "bi_clamp", "fff", 24, TypeList::getFloat},
    {176, "bi_wrap", "fff", 25, TypeList::getFloat},
};

}  // namespace

// Productions in the range without a case do nothing here; the parser then passes on their first
// element unchanged.
void PrimaryActions::reduce(uint32_t production) {
  switch (production) {
    case 179: hbound(); break;
    case 180: ownMember(); break;
    case 183: subscript(false); break;
    case 200: subscript(true); break;
    case 184: dotMember(); break;
    case 185: call(); break;
    case 186: thisObject(false); break;
    case 187: thisObject(true); break;
    case 188: newObject(false); break;
    case 189: newObject(true); break;
    case 190: handlerValue(); break;
    case 192: dotProcedure(); break;
    case 193: ownProcedure(); break;
    case 194: memberPrefix(); break;
    case 197: takeResult(1); break;
    case 198:
      // Drops the node but keeps symbol and type on the element.
      if (ICEYaccStackElement* result = takeResult(0)) result->setNode(nullptr);
      break;
    case 199: StatementActions(mParser).variableReference(); break;
    case 201: procedureName(true); break;
    case 202: procedureName(false); break;
    case 203: namedConstant(); break;
    case 204:
    case 205:
    case 207:
    case 208:
    case 209: literal(production); break;
    case 211:
    case 212:
    case 213:
    case 214:
    case 215: number(production); break;
    case 216: argumentList(false); break;
    case 217: argumentList(true); break;
    default:
      if (production >= 154 && production <= 176) builtin(production);
      break;
  }
}

// Arguments are added at the front, so a1, a2, a3 end up as a3, a2, a1, the same order
// argumentList() produces for user procedures. Null arguments are skipped.
void PrimaryActions::makeBuiltinCall(const char* name, const char* argLetters, int number, TypeInfo* resultType,
                                     ExprNode* a1, ExprNode* a2, ExprNode* a3) {
  auto procedure = new BuiltInProc(name, resultType, argLetters, number);
  auto arguments = new ExprList;
  for (ExprNode* argument : {a1, a2, a3}) {
    if (argument) arguments->addFirst(argument);
  }
  ICEYaccStackElement* result = mParser.result();
  // An operand that failed earlier has no expression and leaves the list short; its types are then
  // not compared, which spares a follow-up error.
  if (size_t(arguments->size()) == procedure->getParamCount()) {
    checkArgumentTypes(procedure, arguments, textOf(result));
  }
  auto call = new FuncExpr(procedure, nullptr, arguments);
  if (!result) return;
  result->setNode(call);
  result->setType(resultType);
}

// The arguments stand at symbols 2, 4 and 6, with one symbol between neighbours. For production
// 159 the third is made here, so the list holds 0, the second and the first argument, and its
// length matches the three letters "ssi".
void PrimaryActions::builtin(uint32_t production) {
  for (const Builtin& entry : kBuiltins) {
    if (entry.mProduction != production) continue;
    takeResult(0);
    // INSTR from the start searches from position 0.
    ExprNode* third = production == 159 ? new IntConst(0) : exprOf(el(6));
    makeBuiltinCall(entry.mName, entry.mLetters, entry.mNumber, entry.mResult(), exprOf(el(2)), exprOf(el(4)),
                    third);
    return;
  }
}

void PrimaryActions::hbound() {
  ICEYaccStackElement* result = takeResult(0);
  ExprNode* array = exprOf(el(2));
  if (!array || !result) return;  // reported where it failed
  TypeInfo* type = array->getType();
  // After this error the node is still built, so the surrounding expression has an operand to work
  // with.
  if (!type || !type->isArray()) error(XMsg("INVALID_HBOUND", xarg("type", typeName(type))));
  auto node = new HboundExpr(array);
  give(result, node);
}

// Turns a bare member name into an access through the current object, so later actions see the
// same DotLvalue form as for a member named after a dot.
void PrimaryActions::ownMember() {
  ICEYaccStackElement* result = takeResult(0);
  auto member = dynamic_cast<VarSymbol*>(result ? result->getSymbol() : nullptr);
  if (!member) return;  // reported where it failed
  VarSymbol* self = thisVariable();
  if (!self) {
    error(XMsg("THIS_OUTSIDE_PROC"));
    return;
  }
  self->setReferenced(true);
  auto dot = new DotLvalue(new VarLvalue(self), member);
  member->setReferenced(true);
  // When the member was already subscripted, the object access has to go beneath the subscript:
  // the element is taken from the object's array, not the member from an element.
  if (auto subscript = nodeOf<SubscriptLvalue>(result)) {
    subscript->setArray(dot);
  } else {
    result->setNode(dot);
  }
}

// Both forms need an ArraySymbol on the result; byName skips the test of the result's type.
void PrimaryActions::subscript(bool byName) {
  ICEYaccStackElement* result = takeResult(0);
  if (!result) return;
  const char* name = textOf(result);
  auto array = dynamic_cast<ArraySymbol*>(result->getSymbol());
  TypeInfo* type = result->getType();
  // After a subscript the symbol is still the ArraySymbol, but the type has become the element
  // type. The type test is thus what rejects a second subscript on an element that is no array
  // itself.
  if (!array || (!byName && (!type || !type->isArray()))) {
    // A result with neither node nor symbol failed earlier and gets no second message.
    if (result->getNode() || result->getSymbol()) error(XMsg("VAR_NOT_ARRAY", xarg("name", name)));
    return;
  }
  ICEYaccStackElement* index = el(2);
  ExprNode* arrayNode = exprOf(result);
  ExprNode* indexNode = exprOf(index);
  if (!arrayNode || !indexNode) return;  // reported where it failed
  TypeInfo* indexType = indexNode->getType();
  if (!indexType || !indexType->isNumeric()) {
    error(XMsg("INVALID_INDEX_TYPE", xarg("type", typeName(indexType)), xarg("name", name)));
    return;
  }
  result->setNode(new SubscriptLvalue(array->getElementType(), arrayNode, indexNode));
  result->setType(array->getElementType());
}

// Runs before the name after the dot is resolved, because the lexer looks that name up in the
// innermost scope. Both paths push exactly one table, which closeMemberScope() later pops.
void PrimaryActions::memberPrefix() {
  ICEYaccStackElement* result = takeResult(0);
  ClassSymbol* objectClass = classOf(typeOf(result));
  if (objectClass && objectClass->getMembers() && exprOf(result)) {
    scopes().push(objectClass->getMembers());
    return;
  }
  // An object without an expression was reported before; only a real expression of a type without
  // members is an error here.
  if (exprOf(result)) error(XMsg("INVALID_LEFT_OF_DOT", xarg("badsym", textOf(result))));
  // A scope of nothing, so that the name after the dot is found nowhere and
  // the member production has a scope to close.
  scopes().push(new GeneralSymbolTable);
}

bool PrimaryActions::closeMemberScope() {
  GeneralSymbolTable* table = scopes().empty() ? nullptr : scopes().pop();
  // The check stands first so that a null table is not asked whether it is closed.
  return check(table != nullptr, "contextTab") && table->isClosed();
}

// Reports a non-public member of a closed table but does not stop the caller, which still builds
// its node.
void PrimaryActions::privacyCheck(bool closed, const Symbol* member) {
  if (closed && !member->isPublic()) error(XMsg("CANT_USE_PRIVATE_MEMBER", xarg("member", member->getName())));
}

void PrimaryActions::dotMember() {
  // The scope has to be popped before the early return below; otherwise an unresolved member would
  // leave the object's table open for the names that follow.
  const bool closed = closeMemberScope();
  ExprNode* object = exprOf(el(0));
  // The member's element becomes the result, while the object comes from symbol 0.
  ICEYaccStackElement* result = takeResult(2);
  auto member = dynamic_cast<VarSymbol*>(result ? result->getSymbol() : nullptr);
  if (!member || !object) return;  // reported where it failed
  privacyCheck(closed, member);
  member->setReferenced(true);
  auto dot = new DotLvalue(object, member);
  // As in ownMember(), an existing subscript keeps its place on top and gets the object access as
  // its array.
  if (auto subscript = nodeOf<SubscriptLvalue>(result)) {
    subscript->setArray(dot);
  } else {
    give(result, dot);
  }
}

// Leaves the procedure as the result's symbol and the object as its node; call() and
// handlerValue() read the node back as the receiver.
void PrimaryActions::dotProcedure() {
  const bool closed = closeMemberScope();
  ExprNode* object = exprOf(el(0));
  TypeInfo* objectType = typeOf(el(0));
  ICEYaccStackElement* result = takeResult(2);
  auto procedure = dynamic_cast<ProcSymbol*>(result ? result->getSymbol() : nullptr);
  if (!procedure) return;  // reported where it failed
  privacyCheck(closed, procedure);
  procedure->setReferenced(true);
  if (object) {
    result->setNode(object);
    result->setType(objectType);
  }
}

// The counterpart of dotProcedure() for a name without a dot: the current object becomes the
// receiver.
void PrimaryActions::ownProcedure() {
  ICEYaccStackElement* result = takeResult(0);
  auto procedure = dynamic_cast<ProcSymbol*>(result ? result->getSymbol() : nullptr);
  if (!procedure) return;  // reported where it failed
  procedure->setReferenced(true);
  VarSymbol* self = thisVariable();
  if (!self) {
    error(XMsg("THIS_OUTSIDE_PROC"));
    return;
  }
  auto receiver = new VarLvalue(self);
  give(result, receiver);
}

void PrimaryActions::procedureName(bool function) {
  ICEYaccStackElement* result = takeResult(0);
  const char* name = textOf(result);
  auto procedure = dynamic_cast<ProcSymbol*>(scopes().lookup(name));
  // An unknown name leaves the result without a procedure symbol, on which the later actions stop.
  if (!result || !procedure) return;
  result->setSymbol(procedure);
  // A function's result type is put on the element; a sub has no value and so no type.
  result->setType(function ? procedure->getType() : nullptr);
  if (!function && Symbol::namesEqual(name, kDestroyName)) error(XMsg("CANT_CALL_DESTROY"));
}

// Combines the symbol and receiver left on symbol 0 with the argument list at symbol 1. No list
// counts as zero arguments, so a null list can reach the type check when the procedure has no
// parameters. A wrong count is reported, yet the call is still built.
void PrimaryActions::call() {
  ICEYaccStackElement* result = takeResult(0);
  auto procedure = dynamic_cast<ProcSymbol*>(result ? result->getSymbol() : nullptr);
  if (!procedure) return;  // reported where it failed
  ExprNode* receiver = exprOf(result);
  auto arguments = nodeOf<ExprList>(el(1));
  const int found = arguments ? int(arguments->size()) : 0;
  const unsigned int needs = unsigned(procedure->getParamCount());
  if (unsigned(found) != needs) {
    error(XMsg("WRONG_ARG_COUNT", xarg("needs", needs), xarg("found", found),
               xarg("procname", procedure->getName())));
  } else {
    checkArgumentTypes(procedure, arguments, procedure->getName());
  }
  auto node = new FuncExpr(procedure, receiver, arguments);
  give(result, node);
}

// Makes a value of receiver and procedure without calling it, so no arguments are looked at. Init
// is refused, but the node is built all the same.
void PrimaryActions::handlerValue() {
  ICEYaccStackElement* result = takeResult(0);
  auto procedure = dynamic_cast<ProcSymbol*>(result ? result->getSymbol() : nullptr);
  ExprNode* receiver = exprOf(result);
  if (!procedure || !receiver) return;  // reported where it failed
  if (procedure->isInit()) error(XMsg("CANT_CALL_INIT"));
  auto node = new HandlerExpr(receiver, procedure);
  give(result, node);
}

void PrimaryActions::thisObject(bool super) {
  ICEYaccStackElement* result = takeResult(0);
  VarSymbol* self = thisVariable();
  if (!self) {
    error(XMsg("THIS_OUTSIDE_PROC"));
    return;
  }
  result->setSymbol(self);
  self->setReferenced(true);
  if (!super) {
    auto node = new VarLvalue(self);
    give(result, node);
    return;
  }
  // SUPER is the same variable seen with its parent type. memberPrefix() takes the class from the
  // result's type, so a name after SUPER is searched from the base class on.
  TypeInfo* baseType = self->getType() ? self->getType()->getParent() : nullptr;
  if (!baseType) {
    error(XMsg("BAD_SUPER", xarg("name", typeName(self->getType()))));
    return;
  }
  auto node = new SuperExpr(baseType, self);
  result->setNode(node);
  result->setType(baseType);
}

// The class name is symbol 1 and the argument list symbol 2. Type and node are set even after an
// argument error, so the expression around NEW can still be checked.
void PrimaryActions::newObject(bool withArguments) {
  ICEYaccStackElement* result = takeResult(1);
  ClassSymbol* objectClass = classOf(typeOf(result));
  if (!objectClass || !objectClass->getMembers()) {
    // Only outside a class can the class name be left unresolved.
    fatal(XMsg("UNDEFINED_CLASS", xarg("classname", std::string(textOf(result)))));
    return;
  }
  TypeInfo* classType = objectClass->getType();
  const std::string& className = objectClass->getName();
  auto init = dynamic_cast<ProcSymbol*>(objectClass->getMembers()->find(kInitName, true));
  auto arguments = withArguments ? nodeOf<ExprList>(el(2)) : nullptr;
  const int found = arguments ? int(arguments->size()) : 0;
  // A class without Init counts as needing no arguments: one argument given to it is reported as
  // found 1, needs 0.
  const unsigned int needs = init ? unsigned(init->getParamCount()) : 0u;
  FuncExpr* initCall = nullptr;
  if (!withArguments) {
    if (init && needs != 0) error(XMsg("NEW_WITHOUT_INIT_ARGS", xarg("class", className)));
    if (init) {
      init->setReferenced(true);
      // Init's receiver is a DupExpr instead of a variable, and it is told the number of
      // arguments, here 0.
      initCall = new FuncExpr(init, new DupExpr(classType, 0), nullptr);
    }
  } else if (unsigned(found) != needs) {
    const char* initName = kInitName;
    error(XMsg("WRONG_ARG_COUNT", xarg("class", className), xarg("procname", initName), xarg("found", found),
               xarg("needs", needs)));
  } else if (init) {
    checkArgumentTypes(init, arguments, className + ".Init");
    init->setReferenced(true);
    initCall = new FuncExpr(init, new DupExpr(classType, uint8_t(unsigned(found) & 0xFF)), arguments);
  }
  // The init call stays null when the class has no Init or the arguments did not fit.
  auto node = new NewExpr(objectClass, initCall);
  result->setNode(node);
  result->setType(classType);
}

// The constant's value becomes the node and gives the type, so the use of the name acts as an
// operand like the value itself.
void PrimaryActions::namedConstant() {
  ICEYaccStackElement* result = takeResult(0);
  auto constant = dynamic_cast<ConstSymbol*>(constants().find(textOf(result), true));
  if (!check(constant != nullptr, "cSym") || !result) return;
  result->setSymbol(constant);
  result->setNode(constant->getValue());
  result->setType(constant->getValue() ? constant->getValue()->getType() : nullptr);
}

void PrimaryActions::literal(uint32_t production) {
  // Production 204 has its text in the second symbol; the other literals take the first.
  ICEYaccStackElement* result = takeResult(production == 204 ? 1 : 0);
  if (!result) return;
  ExprNode* node = nullptr;
  switch (production) {
    case 204: node = new StringConst(textOf(result)); break;
    case 205: node = new StringConst(""); break;
    case 207: node = new NullConst; break;
    case 208: node = new IntConst(1, 1); break;
    default: node = new IntConst(1, 0); break;
  }
  give(result, node);
}

// Productions 211 and 215 give integers, the rest floats. A number out of range is reported and
// replaced by 0, so a node exists in each case.
void PrimaryActions::number(uint32_t production) {
  ICEYaccStackElement* result = takeResult(0);
  if (!result) return;
  const std::string text = textOf(result);
  ExprNode* node = nullptr;
  if (production == 211 || production == 215) {
    // Decimals up to the largest integer; hexadecimals take all 32 bits.
    const bool hex = production == 215;
    errno = 0;
    char* end = nullptr;
    // Hexadecimal digits start after a two-character prefix. On overflow strtoull returns its
    // largest value, which is also above both limits.
    const unsigned long long value = std::strtoull(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    const unsigned long long limit = hex ? 0xFFFFFFFFull : unsigned(std::numeric_limits<int32_t>::max());
    if (errno == ERANGE || value > limit || !end || *end != '\0') {
      error(XMsg("NUMBER_TOO_LARGE", xarg("number", text)));
    }
    // The cast through uint32_t keeps the bit pattern: hexadecimal FFFFFFFF becomes -1. Decimal
    // 2147483648 is one above its limit and becomes 0.
    node = new IntConst(int32_t(uint32_t(value > limit ? 0 : value)));
  } else {
    std::istringstream in(text);
    // The classic locale fixes the decimal point as "." whatever locale the program has set.
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // The value is stored as a float, so 1e39, which a double holds, is still too large.
    if (!in || !std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) {
      error(XMsg("NUMBER_TOO_LARGE", xarg("number", text)));
      value = 0.0;
    }
    node = new FloatConst(float(value));
  }
  give(result, node);
}

// Production 217 starts a list with the first argument and 216 puts the next one in front: a, b, c
// grows as a, then b a, then c b a. An argument without an expression is left out.
void PrimaryActions::argumentList(bool start) {
  ICEYaccStackElement* result = takeResult(0);
  if (!result) return;
  if (start) {
    ExprNode* argument = exprOf(result);
    auto list = new ExprList;
    if (argument) list->add(argument);
    result->setNode(list);
    return;
  }
  auto list = nodeOf<ExprList>(result);
  ExprNode* argument = exprOf(el(2));
  if (list && argument) list->addFirst(argument);
}
