/*
 * Carries out the grammar's declaration productions for constants, classes, members, parameters
 * and procedures. reduce picks an action by production number, and results pass to later
 * productions in the symbol or type of the result element. A class header opens the member scope
 * and makes the class current. A procedure head then opens its parameter table as a scope, pushes
 * its node on the control stack and starts the body with a prologue. Closing a complete class
 * finishes or generates its Init, extends its Destroy and renumbers its members before the scope
 * is left.
 */
#include "language/parser/DeclarationActions.h"

#include "language/ArraySymbol.h"
#include "language/BodyNode.h"
#include "language/CallNode.h"
#include "language/ClassSymbol.h"
#include "language/ConstExpr.h"
#include "language/ConstSymbol.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/EndInitProlog.h"
#include "language/EndProlog.h"
#include "language/ExprList.h"
#include "language/FuncExpr.h"
#include "language/FunctionNode.h"
#include "language/GeneralSymbolTable.h"
#include "language/ICEParser.h"
#include "language/InitProcNode.h"
#include "language/InitProcSymbol.h"
#include "language/NewArrayExpr.h"
#include "language/ParamExpr.h"
#include "language/SetNode.h"
#include "language/SuperExpr.h"
#include "language/ThisExpr.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"
#include "language/parser/ControlStack.h"
#include "language/parser/ExpressionActions.h"
#include "language/parser/GrammarState.h"
#include "language/parser/ScopeStack.h"
#include "util/XMsg.h"

namespace {

// The calls of an Init pass the count of their arguments in 8 bits.
constexpr int kMaxParameters = 255;

constexpr const char* kThisName = GrammarActions::kThisName;

// Whether an implicit call can hand the parameters that one Init received
// on to another unchanged: the same number, each of the same type (an
// object may be of a subclass).
bool sameParameters(const ProcSymbol* own, const ProcSymbol* base) {
  if (own->getParamCount() != base->getParamCount()) return false;
  for (size_t i = 0; i < own->getParamCount(); ++i) {
    TypeInfo* ownType = own->getParams()[i]->getType();
    TypeInfo* baseType = base->getParams()[i]->getType();
    if (ownType == baseType) continue;
    auto ownClass = dynamic_cast<const UserType*>(ownType);
    auto baseClass = dynamic_cast<const UserType*>(baseType);
    if (!ownClass || !baseClass || !ownClass->isSubclassOf(baseClass)) return false;
  }
  return true;
}

// The types of the parameters in a procedure's table, THIS not counted.
std::vector<TypeInfo*> parameterTypes(const GeneralSymbolTable& table) {
  std::vector<TypeInfo*> types;
  bool first = true;
  for (Symbol* symbol : table) {
    // THIS is skipped only in first place, which is where newParameterTable puts it.
    if (!(first && symbol->nameEquals(kThisName))) types.push_back(symbol->getType());
    first = false;
  }
  return types;
}

// Unlike sameParameters, this wants identical types: an override can't take a subclass where its
// base takes the superclass.
bool sameTypes(const ProcSymbol* procedure, const std::vector<TypeInfo*>& types) {
  if (procedure->getParamCount() != types.size()) return false;
  for (size_t i = 0; i < types.size(); ++i) {
    if (procedure->getParams()[i]->getType() != types[i]) return false;
  }
  return true;
}

}  // namespace

void DeclarationActions::reduce(uint32_t production) {
  switch (production) {
    case 9:
    case 10:
      declareConstant(production == 10);
      break;
    case 11:
    case 12:
      // Production 12 closes a class without completing it: its Init and Destroy are left as they
      // are, but the scope is still left.
      endClass(production == 11);
      break;
    case 13:
    case 14:
      declareClass(production == 14);
      break;
    case 15:
      declareSubclass();
      break;
    case 16:
    case 17:
      classScope();
      break;
    case 18:
      if (ICEYaccStackElement* member = takeResult(1)) {
        if (check(member->getSymbol() != nullptr, "member")) member->getSymbol()->setPublic(false);
      }
      break;
    case 22:
      takeResult(0);
      break;
    case 23:
    case 24:
      declareMember(production == 24);
      break;
    case 25:
    case 26:
      procedureEnd();
      break;
    case 27:
    case 28:
      endProcedureStatements();
      break;
    case 29:
    case 30:
      controls().pop();
      break;
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
      procedureHead(production);
      break;
    case 42:
      openParameters();
      break;
    case 45:
      declareParameter();
      break;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53: {
      TypeInfo* types[] = {TypeList::getInteger(), TypeList::getBoolean(), TypeList::getFloat(),
                           TypeList::getString(), TypeList::getHandler()};
      // Production 49 selects index 0, the integer type, and 53 selects index 4, the handler type,
      // so the array has to follow the order of the productions.
      if (ICEYaccStackElement* result = takeResult(0)) result->setType(types[production - 49]);
      break;
    }
    case 54:
      findClassType();
      break;
    default:
      break;
  }
}

void DeclarationActions::declareConstant(bool negated) {
  ICEYaccStackElement* result = takeResult(1);
  const std::string name = textOf(result);
  ICEYaccStackElement* valueElement = el(negated ? 4 : 3);
  if (!check(valueElement != nullptr, "nodeElement")) return;
  auto value = nodeOf<ConstExpr>(valueElement);
  if (!value) {
    error(XMsg("CONST_NOT_CONSTANT", xarg("name", name)));
    return;
  }
  if (negated) {
    ConstExpr* copy = ExpressionActions::negatedConstant(value);
    if (copy) {
      value = copy;
    } else {
      // When the sign can't be applied, the error is reported and the constant is still declared
      // with its unchanged value, so later uses of the name find a symbol.
      error(XMsg("INVALID_SIGN_CHANGE"));
    }
  }
  auto symbol = new ConstSymbol(name, value, kConstKind);
  constants().add(symbol);
  if (result) result->setSymbol(symbol);
}

void DeclarationActions::declareClass(bool open) {
  ICEYaccStackElement* result = takeResult(1);
  const std::string name = textOf(result);
  ClassSymbolTable& classes = front().getClassTable();
  if (classes.find(name, true)) {
    fatal(XMsg("CANNOT_REOPEN_CLASS", xarg("classname", name)));
    return;
  }
  auto symbol = new ClassSymbol(name, nullptr);
  symbol->setToken(kClassKind);
  symbol->setType(TypeList::getInstance()->getUserType(name, nullptr, symbol));
  classes.add(symbol);
  if (result) result->setSymbol(symbol);
  if (open) enterClass(symbol);
}

void DeclarationActions::declareSubclass() {
  ICEYaccStackElement* result = takeResult(1);
  const std::string name = textOf(result);
  ClassSymbolTable& classes = front().getClassTable();
  if (classes.find(name, true)) {
    fatal(XMsg("CANNOT_REOPEN_CLASS", xarg("classname", name)));
    return;
  }
  // This is checked before the base is resolved, because the class's own name isn't declared yet
  // and would otherwise be reported as undefined.
  if (Symbol::namesEqual(textOf(el(3)), name)) {
    fatal(XMsg("CANNOT_EXTEND_SELF", xarg("classname", name)));
    return;
  }
  ClassSymbol* base = classOf(typeOf(el(3)));
  if (!base || !base->getMembers()) {
    fatal(XMsg("UNDEFINED_CLASS", xarg("classname", std::string(textOf(el(3))))));
    return;
  }
  base->setUsedAsBase(true);
  auto symbol = new ClassSymbol(name, base->getMembers());
  symbol->setToken(kClassKind);
  symbol->setType(TypeList::getInstance()->getUserType(name, base->getType(), symbol));
  // Done before any member is added, so the IDs of new members follow the base's and can't clash
  // with inherited ones.
  symbol->getMembers()->getIDPool().startAfter(base->getMembers()->getIDPool());
  classes.add(symbol);
  if (result) result->setSymbol(symbol);
  enterClass(symbol);
}

void DeclarationActions::enterClass(ClassSymbol* symbol) {
  symbol->setClosed(false);
  symbol->getMembers()->setOwner(symbol);
  scopes().push(symbol->getMembers());
  front().setCurrentClass(symbol);
}

void DeclarationActions::endClass(bool complete) {
  if (complete) takeResult(1);
  if (scopes().empty()) return;
  ClassSymbol* symbol = front().getCurrentClassIfAny();
  if (!symbol) return;
  if (complete) {
    // The search leaves out inherited names: an Init of the base doesn't count as this class's
    // own.
    if (symbol->getMembers()->find(kInitName, false)) {
      completeInit(symbol);
    } else {
      generateInit(symbol);
    }
    completeDestroy(symbol);
    // Renumbering waits until the Init is settled, since generateInit can add one more member to
    // the table.
    symbol->getMembers()->renumber();
  }
  scopes().popTo(symbol->getMembers());
  symbol->setClosed(true);
  front().setCurrentClass(nullptr);
}

// Finds the procedure the base class has under the name, its own or one inherited from further up.
// Null means no supertype or no such procedure, and the trace tells which.
ProcSymbol* DeclarationActions::baseProcedure(ClassSymbol* symbol, const char* name, const char* missing) {
  std::ostream& trace = GrammarState::get().trace();
  ClassSymbol* base = classOf(symbol->getType()->getParent());
  if (!base) {
    trace << symbol->getName() << " has no supertype.\n";
    return nullptr;
  }
  auto procedure = dynamic_cast<ProcSymbol*>(base->getMembers()->find(name, true));
  if (!procedure) trace << symbol->getName() << missing << "\n";
  return procedure;
}

// Makes an Init written by the user run the base's Init. An explicit super.Init call is left
// alone; otherwise a call is put at the front of the body, which works only when this Init's
// parameters can be passed on unchanged.
void DeclarationActions::completeInit(ClassSymbol* symbol) {
  std::ostream& trace = GrammarState::get().trace();
  const std::string& name = symbol->getName();
  InitProcSymbol* init = symbol->getInitProc();
  InitProcNode* initNode = init->getInitNode();
  trace << "Class " << name << " has an Init method.\n";
  if (initNode->getBodyNode()->hasSuperInitCall()) {
    trace << name << ".Init has explicit super.Init call.\n";
    return;
  }
  trace << name << ".Init has no super.Init call.\n";
  ProcSymbol* baseInit = baseProcedure(symbol, kInitName, " has no super.init.");
  if (!baseInit) return;
  TypeInfo* baseType = symbol->getType()->getParent();
  if (!sameParameters(init, baseInit)) {
    error(XMsg("SUPER_INIT_NEEDED", xarg("class", name), xarg("base", classOf(baseType)->getName())));
    return;
  }
  trace << name << " has a super.init; generating implicit call.\n";
  // The call takes the object and the arguments this Init was given, which
  // lie on the operand stack below the prologue.
  const auto depth = uint8_t(baseInit->getParamCount());
  // One depth serves every copy, because each copy pushed moves the originals one slot further
  // down. With two parameters the depth is 2: of the three values on the stack the first copy
  // takes the lowest, the next takes the one above it, and the last takes the top one. The depth
  // fits 8 bits, since the count equals that of an Init which procedureHead holds to 255.
  auto arguments = new ExprList;
  for (VarSymbol* param : baseInit->getParams()) arguments->addFirst(new DupExpr(param->getType(), depth));
  auto object = new SuperExpr(baseType, static_cast<ExprNode*>(new DupExpr(baseType, depth)));
  auto call = new FuncExpr(baseInit, object, arguments);
  // The call goes ahead of the parameter stores already in the body, because the copies need the
  // arguments still on the stack.
  initNode->getBodyNode()->addFirst(new CallNode(call));
  baseInit->setReferenced(true);
}

// Builds an Init for a class that declares none, but only when array members have to be allocated.
// Otherwise nothing is added, and a lookup of Init still finds the inherited one, if there is one.
void DeclarationActions::generateInit(ClassSymbol* symbol) {
  std::ostream& trace = GrammarState::get().trace();
  const std::string& name = symbol->getName();
  GeneralSymbolTable* members = symbol->getMembers();
  InitProcSymbol* init = symbol->getInitProc();
  InitProcNode* initNode = init->getInitNode();
  trace << "Class " << name << " has no Init method.\n";
  if (initNode->getPrivateInit()->statements().empty()) {
    trace << "Nor does it need one; no array members.\n";
    return;
  }
  trace << "Have to generate an implicit one.\n";
  // Looked up before the new Init is added, or the search would find the new one instead of the
  // base's.
  auto baseInit = dynamic_cast<ProcSymbol*>(members->find(kInitName, true));
  members->add(init);
  TypeInfo* classType = symbol->getType();
  auto self = new VarSymbol(kThisName, classType, kThisKind);
  initNode->setThisVar(self);
  GeneralSymbolTable* table = members->newScope();
  table->setOwnIDs(true);
  table->setOwner(init);
  table->add(self);
  BodyNode* body = initNode->getBodyNode();
  if (!baseInit) {
    trace << "There's no super.init.\n";
    init->setScope(table);
    body->add(new SetNode(new VarLvalue(self), new ParamExpr(classType)));
  } else {
    trace << "There's a super.init; generating call.\n";
    // Only the parameters: the base Init's locals are not this one's.
    for (VarSymbol* param : baseInit->getParams()) table->add(new VarSymbol(param->getName(), param->getType(), kParmKind));
    init->setScope(table);
    // The store into THIS takes a copy, so the object itself stays on the stack for the base call
    // that follows.
    body->add(new SetNode(new VarLvalue(self), new DupExpr(classType, 0)));
    TypeInfo* baseType = symbol->getType()->getParent();
    auto arguments = new ExprList;
    for (VarSymbol* param : baseInit->getParams()) arguments->addFirst(new ParamExpr(param->getType()));
    auto object = new SuperExpr(baseType, static_cast<ExprNode*>(new ParamExpr(baseType)));
    body->add(new CallNode(new FuncExpr(baseInit, object, arguments)));
    baseInit->setReferenced(true);
  }
  initNode->setFrameClass(makeFrameClass(name + ".Init", table));
  auto prolog = new EndInitProlog;
  prolog->setEnclosing(initNode);
  body->add(prolog);
}

// Chains a Destroy written by the user to the base's by adding the call at the end of its body, so
// the class's own statements come before the base's. Init works the other way round, with the base
// first. A class without a Destroy of its own gets none.
void DeclarationActions::completeDestroy(ClassSymbol* symbol) {
  std::ostream& trace = GrammarState::get().trace();
  const std::string& name = symbol->getName();
  auto destroy = dynamic_cast<UserProcSymbol*>(symbol->getMembers()->find(kDestroyName, false));
  if (!destroy) return;
  trace << "Class " << name << " has a Destroy method.\n";
  ProcSymbol* baseDestroy = baseProcedure(symbol, kDestroyName, " has no super.Destroy.");
  // The call passes no arguments, so only a base Destroy without parameters
  // can be called for the class.
  if (!baseDestroy || baseDestroy->getParamCount() != 0) return;
  TypeInfo* baseType = symbol->getType()->getParent();
  // THIS is read from the frame here, not copied from the stack as in completeInit: by the end of
  // the body the prologue has already stored it.
  auto self = destroy->getScope() ? dynamic_cast<VarSymbol*>(destroy->getScope()->find(kThisName, false)) : nullptr;
  if (!self) return;
  trace << name << " has a super.Destroy; generating call.\n";
  auto call = new FuncExpr(baseDestroy, new SuperExpr(baseType, self), new ExprList);
  destroy->getBody()->getBodyNode()->add(new CallNode(call));
  baseDestroy->setReferenced(true);
}

// The lookup includes inherited names, so a field can't reuse a name from a base class. Without a
// class scope there is nothing to clash with and the answer is true.
bool DeclarationActions::memberIsNew(const std::string& name) {
  GeneralSymbolTable* members = classScope();
  if (!members || !members->find(name, true)) return true;
  fatal(XMsg("DUPLICATE_NAME", xarg("name", name)));
  return false;
}

void DeclarationActions::declareMember(bool array) {
  ICEYaccStackElement* result = takeResult(0);
  const std::string name = textOf(result);
  GeneralSymbolTable* members = classScope();
  if (!members || !memberIsNew(name)) return;
  auto owner = dynamic_cast<ClassSymbol*>(members->getOwner());
  if (!check(owner != nullptr, "clSym")) return;
  TypeInfo* type = typeOf(el(array ? 5 : 2));
  if (!type) return;  // its type clause reported why
  VarSymbol* variable = array ? new ArraySymbol(name, type, kVarKind) : new VarSymbol(name, type, kVarKind);
  variable->setParent(owner);
  members->add(variable);
  if (result) result->setSymbol(variable);
  if (!array) return;

  // The member is already in the table at this point, so an invalid size reports an error but
  // leaves the name declared.
  ICEYaccStackElement* size = el(2);
  ExprNode* sizeNode = exprOf(size);
  if (!typeOf(size) || !typeOf(size)->isNumeric() || !sizeNode) {
    error(XMsg("INVALID_ARRAY_SIZE", xarg("type", typeName(typeOf(size))), xarg("name", name)));
    return;
  }
  // The allocation is kept in the class's private Init, apart from any procedure body. When the
  // class ends without an Init of its own, generateInit sees that this list isn't empty and builds
  // one.
  auto target = new DotLvalue(new ThisExpr(owner), variable);
  auto allocation = new SetNode(target, new NewArrayExpr(type, sizeNode));
  owner->getInitProc()->getInitNode()->getPrivateInit()->add(allocation);
}

// THIS goes in first, still without a type, and has to stay first: parameterTypes skips it by that
// place. declareProcedure gives it the class type later.
GeneralSymbolTable* DeclarationActions::newParameterTable() {
  GeneralSymbolTable* members = classScope();
  if (!members) return nullptr;
  GeneralSymbolTable* table = members->newScope();
  table->setOwnIDs(true);
  table->add(new VarSymbol(kThisName, nullptr, kThisKind));
  return table;
}

void DeclarationActions::openParameters() {
  if (GeneralSymbolTable* table = newParameterTable()) scopes().push(table);
}

void DeclarationActions::declareParameter() {
  ICEYaccStackElement* result = takeResult(0);
  if (scopes().empty()) return;
  scopes().top()->add(new VarSymbol(textOf(result), typeOf(el(2)), kParmKind));
}

void DeclarationActions::procedureHead(uint32_t production) {
  ICEYaccStackElement* result = takeResult(1);
  const std::string name = textOf(result);
  // Productions 33 to 36 are functions and 37 to 40 are subs; the odd ones have a parameter list.
  // So 35 is a function with a list and 38 a sub without one.
  const bool function = production <= 36;
  const bool withList = production == 33 || production == 35 || production == 37 || production == 39;
  TypeInfo* resultType = nullptr;
  if (function) {
    resultType = typeOf(el(withList ? 4 : 5));
    if (!resultType) return;  // its type clause reported why
  }
  if (scopes().empty()) return;
  // A list's table, pushed by openParameters, is popped here; declareProcedure pushes it again
  // once the head is accepted.
  GeneralSymbolTable* params = withList ? scopes().pop() : newParameterTable();
  GeneralSymbolTable* members = classScope();
  if (!params || !members) return;

  // THIS is not a parameter, hence the minus one: 256 entries make 255 parameters and pass, 257
  // are refused.
  if (params->count() - 1 > kMaxParameters) {
    fatal(XMsg("TOO_MANY_PARAMS", xarg("name", name)));
    return;
  }
  const bool init = Symbol::namesEqual(name, kInitName);
  if (init && function) {
    fatal(XMsg("INIT_NOT_A_SUB"));
    return;
  }
  Symbol* local = members->find(name, false);
  Symbol* inherited = members->find(name, true);
  bool accepted = !inherited;
  bool overrides = false;
  if (!accepted && !local) {
    // An override keeps its base's signature; a class's Init has its own.
    auto base = dynamic_cast<ProcSymbol*>(inherited);
    overrides = base && base->getType() == resultType && sameTypes(base, parameterTypes(*params));
    // If the base has F(integer), another F(integer) with the same result type overrides it, and
    // F(string) is refused as a duplicate. Init(string) over Init(integer) is accepted, but not as
    // an override.
    accepted = overrides || (base && init);
  }
  if (!accepted) {
    fatal(XMsg("DUPLICATE_NAME", xarg("name", name)));
    return;
  }
  UserProcSymbol* procedure = declareProcedure(name, resultType, params);
  if (!procedure) return;
  // An Init with other parameters than its base's is a new method of its
  // class, not an override: it gets an ID of the class's own.
  if (inherited && !overrides) procedure->setID(members->getIDPool().allocate(kProcedureCategory));
  procedure->setParent(front().getCurrentClassIfAny());
  procedure->getBody()->setText(textOf(el(0)));
  if (result) result->setSymbol(procedure);
}

// Enters the procedure in the class, makes its parameter table the current scope and pushes its
// node on the control stack, so that the statements parsed next go into its body. That body starts
// with the stores that move THIS and the arguments into the frame.
UserProcSymbol* DeclarationActions::declareProcedure(const std::string& name, TypeInfo* resultType,
                                                      GeneralSymbolTable* params) {
  ClassSymbol* owner = front().getCurrentClassIfAny();
  GeneralSymbolTable* members = classScope();
  if (!owner || !params || !members) return nullptr;
  TypeInfo* classType = owner->getType();
  const bool init = Symbol::namesEqual(name, kInitName);
  UserProcSymbol* procedure = nullptr;
  if (init) {
    // The Init symbol isn't created here: the class already holds it, and its private Init may by
    // now contain allocations for arrays declared earlier.
    procedure = owner->getInitProc();
    procedure->setScope(params);
  } else {
    procedure = new UserProcSymbol(name, resultType, resultType ? kFuncKind : kSubKind, params);
  }
  members->add(procedure);
  scopes().push(params);
  params->setOwner(procedure);

  auto self = dynamic_cast<VarSymbol*>(scopes().lookup(kThisName));
  if (self) self->setType(classType);
  ProcNode* node = procedure->getBody();
  StmtNode* prolog = nullptr;
  if (init) {
    auto initNode = static_cast<InitProcNode*>(node);
    initNode->setThisVar(self);
    prolog = new EndInitProlog;
    prolog->setEnclosing(initNode);
  } else {
    prolog = new EndProlog;
  }
  VarSymbol* resultVariable = nullptr;
  if (resultType) {
    resultVariable = new VarSymbol(name, resultType, kLocalKind);
    params->add(resultVariable);
    if (auto functionNode = dynamic_cast<FunctionNode*>(node)) functionNode->setResultVar(resultVariable);
    node->setText("function");
  } else {
    node->setText("sub");
  }
  controls().push(node);
  BodyNode* body = node->getBodyNode();
  // The stores follow the table order, THIS first and then the parameters. The result variable is
  // left out because no argument was passed for it, and a store would take a value that isn't
  // there.
  for (Symbol* symbol : *params) {
    auto variable = dynamic_cast<VarSymbol*>(symbol);
    if (!variable || variable == resultVariable) continue;
    body->add(new SetNode(new VarLvalue(variable), new ParamExpr(variable->getType())));
  }
  body->add(prolog);
  // The stores and the prologue just added aren't statements from the source, so the flag is
  // cleared after them.
  body->setHasStatements(false);
  return procedure;
}

// Describes a procedure's frame as a class without a supertype whose members are the table's
// symbols, which is what lets variables be reached as fields. It enters the class table under a
// dotted name, such as "Stack.Push" for Push in class Stack.
ClassSymbol* DeclarationActions::makeFrameClass(const std::string& name, GeneralSymbolTable* table) {
  auto frame = new ClassSymbol(name, 0, table);
  frame->setToken(kClassKind);
  frame->setType(TypeList::getInstance()->getUserType(name, nullptr, frame));
  front().getClassTable().add(frame);
  return frame;
}

void DeclarationActions::procedureEnd() {
  ICEYaccStackElement* head = takeResult(0);
  auto procedure = dynamic_cast<UserProcSymbol*>(head ? head->getSymbol() : nullptr);
  ClassSymbol* owner = front().getCurrentClassIfAny();
  if (!procedure || !owner || !procedure->getScope()) return;
  GeneralSymbolTable* params = procedure->getScope();
  // The frame class is made at the end of the procedure, when its table also holds what the body
  // declared.
  procedure->getBody()->setFrameClass(makeFrameClass(owner->getName() + "." + textOf(head), params));
  scopes().popTo(params);
}

void DeclarationActions::endProcedureStatements() {
  // Statements a syntax error left open end with their procedure.
  GeneralSymbolTable* scope = procedureScope();
  auto procedure = scope ? dynamic_cast<ProcSymbol*>(scope->getOwner()) : nullptr;
  if (procedure) {
    controls().popTo(procedure->getBody());
  } else {
    controls().pop();
  }
}

void DeclarationActions::findClassType() {
  ICEYaccStackElement* result = takeResult(0);
  ClassSymbolTable& classes = front().getClassTable();
  const std::string className = textOf(result);
  auto symbol = dynamic_cast<ClassSymbol*>(classes.find(className, true));
  if (!symbol) symbol = classes.findExternalClass(className);
  if (!symbol) {
    // Outside a class this is the base of a class header, which reports a
    // class that extends itself before a base that does not exist.
    if (!scopes().empty()) fatal(XMsg("UNDEFINED_CLASS", xarg("classname", className)));
    // The result gets no type here, and that is how declareMember and procedureHead know to stop
    // without a second message.
    return;
  }
  check(symbol->getType() != nullptr, "thisClass");
  if (result) result->setType(symbol->getType());
}
