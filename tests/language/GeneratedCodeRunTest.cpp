/*
 * Builds syntax trees by hand, generates code from them, writes and reloads the class file, and
 * runs it in a virtual machine, so a result is right only if generator, writer, loader and machine
 * agree. The fixture collects classes and procedures while a test builds its trees, and call()
 * then compiles all of them and runs one method on a new object. Declarations therefore have to be
 * finished before the first call. The tests pack several partial results into one number, so that
 * a wrong value shows which part failed.
 */
#include "CodeGenTestSupport.h"

#include "language/BinCondExpr.h"
#include "language/BinOpExpr.h"
#include "language/BodyNode.h"
#include "language/CallIndNode.h"
#include "language/CallNode.h"
#include "language/CaseClause.h"
#include "language/ConcatExpr.h"
#include "language/DoNode.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/EndInitProlog.h"
#include "language/EndProlog.h"
#include "language/ExitNode.h"
#include "language/ExpExpr.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/ForNode.h"
#include "language/FuncExpr.h"
#include "language/FunctionNode.h"
#include "language/HandlerExpr.h"
#include "language/HboundExpr.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/InitProcNode.h"
#include "language/IntConst.h"
#include "language/NaryCondExpr.h"
#include "language/NegExpr.h"
#include "language/NewArrayExpr.h"
#include "language/NewExpr.h"
#include "language/NotExpr.h"
#include "language/ParamExpr.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/StringConst.h"
#include "language/SubscriptLvalue.h"
#include "language/SuperExpr.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Adds to the code generation fixture what running needs: frame classes, the class list for the
// writer, and a machine. define() and call() depend on each other, as the order in which call()
// pushes arguments has to match the order in which the prolog stores them.
class GeneratedCodeRun : public qvtest::CodeGenTest {
protected:
  // A procedure as the declaration actions leave it: its frame class
  // (class name + "." + procedure name) holding THIS, the parameters and
  // the result variable, the parameter copies and the prolog marker.
  struct Proc {
    // These are plain pointers, so the copy a test holds and the one in mProcs share the same
    // nodes. Statements a test adds through body after define() are part of the generated code.
    // result is null for a procedure that returns nothing.
    UserProcSymbol* symbol;
    ProcNode* node;
    ClassSymbol* frame;
    VarSymbol* self;
    std::vector<VarSymbol*> params;
    VarSymbol* result;
    BodyNode* body;
  };

  Proc define(ClassSymbol* owner, const std::string& name, TypeInfo* result,
              std::vector<std::pair<std::string, TypeInfo*>> params = {}) {
    Proc proc;
    proc.symbol = method(owner, name, result, params);
    const std::string frameName = owner->getName() + "." + name;
    // The frame class is built on the procedure's own scope, so the parameters are members of the
    // frame without being added again.
    proc.frame = new ClassSymbol(frameName, 0, proc.symbol->getScope());
    proc.frame->setType(TypeList::getInstance()->getUserType(frameName, nullptr, proc.frame));
    mClasses.push_back(proc.frame);
    proc.node = proc.symbol->getBody();
    proc.node->setFrameClass(proc.frame);
    proc.self = frameVar(proc, "this", owner->getType());
    proc.params = proc.symbol->getParams();
    // A variable's parent tells which class it belongs to. For parameters that is the frame, not
    // the class that owns the method.
    for (VarSymbol* param : proc.params) param->setParent(proc.frame);
    proc.result = nullptr;
    if (result) {
      proc.result = frameVar(proc, name, result);
      // The cast is unchecked and relies on method() giving a FunctionNode whenever a result type
      // is passed.
      static_cast<FunctionNode*>(proc.node)->setResultVar(proc.result);
    }
    proc.body = proc.node->getBody();
    // The prolog takes the object off the stack first, then the parameters from first to last. A
    // caller must therefore push the last argument first and the object on top. For run(a, b) the
    // pushes are b, a, object.
    proc.body->add(new SetNode(new VarLvalue(proc.self), new ParamExpr(owner->getType())));
    for (VarSymbol* param : proc.params) proc.body->add(new SetNode(new VarLvalue(param), new ParamExpr(param->getType())));
    // An init procedure needs its own marker, which is tied to the node, and has to know its THIS
    // variable. Other procedures get the plain marker.
    if (auto init = dynamic_cast<InitProcNode*>(proc.node)) {
      init->setThisVar(proc.self);
      auto prolog = new EndInitProlog;
      prolog->setEnclosing(init);
      proc.body->add(prolog);
    } else {
      proc.body->add(new EndProlog);
    }
    // What the body holds so far is only the prolog, so it is marked as still without statements
    // of its own.
    proc.body->setHasStatements(false);
    mProcs.push_back(proc);
    return proc;
  }

  ClassSymbol* defineClass(const std::string& name, ClassSymbol* base = nullptr) {
    ClassSymbol* symbol = makeClass(name, base);
    if (base) {
      base->setUsedAsBase(true);
      symbol->getMembers()->getIDPool().startAfter(base->getMembers()->getIDPool());
    }
    // Classes go in front of the frame classes that define() appends, in the order they were
    // defined, so a base class comes before its subclasses. With Counter and its run defined, a
    // class added next gives Counter, the new class, Counter.run.
    mClasses.insert(mClasses.begin() + mClassCount++, symbol);
    return symbol;
  }

  // The variable joins the frame's member table and has the frame as parent, so it is a local of
  // that procedure. Tests use locals without setting them first and count on their starting at
  // zero.
  VarSymbol* frameVar(Proc& proc, const std::string& name, TypeInfo* type) {
    auto variable = new VarSymbol(name, type, 7);
    proc.frame->getMembers()->add(variable);
    variable->setParent(proc.frame);
    return variable;
  }
  VarSymbol* field(ClassSymbol* owner, const std::string& name, TypeInfo* type) {
    auto variable = new VarSymbol(name, type, 8);
    owner->getMembers()->add(variable);
    variable->setParent(owner);
    return variable;
  }

  // Compiles every procedure, loads the class file into a machine and
  // calls the function on a new object of the class with the integer
  // arguments (first argument first); the exit state, and the value left.
  int32_t call(ClassSymbol* owner, const std::string& name, std::vector<int32_t> args, VmData* result) {
    // The trees are generated anew on each call and run in a new machine, so no object state
    // carries over from one call to the next.
    CodeStream code;
    for (Proc& proc : mProcs) proc.symbol->gen(code);
    std::ostringstream file;
    EXPECT_TRUE(code.writeVMF(file, mClasses));
    RCPtr<VmCode> loaded = new VmCode("Vehicles/Program.vmf");
    std::istringstream in(file.str(), std::ios::in | std::ios::binary);
    // From here to the start of the run, -1 means that loading or setting up failed. *result is
    // then left as it was.
    if (!loaded->Load(in)) return -1;
    VmClass* cls = loaded->getClass(owner->getName(), false);
    if (!cls) return -1;
    mVM = std::make_unique<VirtualMachine>();
    mVM->setCode(loaded.get());
    if (!mVM->allocateObject(cls->getID())) return -1;
    StackOps& stack = mVM->getStackOps();
    // allocateObject leaves the new object on the stack. It is taken off here so that it can go
    // back on top of the arguments.
    const VmData object = stack.pop();
    CallStack& calls = mVM->getCallStack();
    // Two frames go below the method. The upper one is marked as a native return, so coming back
    // from the method ends the run instead of continuing in other code.
    if (!calls.push(0, loaded.get()) || !calls.push(CallFrame::kNativeReturn, loaded.get())) return -1;
    if (!mVM->enterMethod(*cls, cls->findMethod(name))) return -1;
    // Goes backwards, so for {1, 2} the pushes are 2, then 1, then the object, which is the order
    // the prolog stores from.
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack.pushInt(*arg);
    stack.push(object);
    mVM->setRunning(true);
    const int32_t state = mVM->run(100000);
    // A value is taken only after a normal return. After a throw or any other end the stack need
    // not hold a result.
    if (state == EXIT_RANUNTILRETURN) *result = stack.pop();
    return state;
  }
  int32_t callInt(ClassSymbol* owner, const std::string& name, std::vector<int32_t> args, int32_t* result) {
    VmData value;
    const int32_t state = call(owner, name, std::move(args), &value);
    if (state == EXIT_RANUNTILRETURN) *result = static_cast<int32_t>(value);
    return state;
  }

  // Builds v = v + by. The variable gets a separate node on each side, while by becomes part of
  // the new tree and should not be used in another one.
  SetNode* increment(VarSymbol* v, ExprNode* by) {
    return new SetNode(new VarLvalue(v), new PlusExpr(mInteger, new VarLvalue(v), by));
  }

  std::vector<ClassSymbol*> mClasses;
  // How many entries at the front of mClasses are real classes; the frame classes follow them.
  size_t mClassCount = 0;
  std::vector<Proc> mProcs;
  // Kept after call() returns and replaced by the next call, so a returned string can still be
  // read while its machine exists.
  std::unique_ptr<VirtualMachine> mVM;
};

}  // namespace

// total = 1 + ... + n by FOR; passes counts a FOR over 0, 0.5, 1, then a
// DO raises it to 5 and EXITs; SELECT picks r by the total (CASE 9, 10 and
// CASE 10, 11: the first match wins). The result is total * 100 +
// passes * 10 + r.
TEST_F(GeneratedCodeRun, LoopsSelectionAndArithmeticRunInTheMachine) {
  ClassSymbol* counter = defineClass("Counter");
  Proc run = define(counter, "run", mInteger, {{"n", mInteger}});
  VarSymbol* total = frameVar(run, "total", mInteger);
  VarSymbol* passes = frameVar(run, "passes", mInteger);
  VarSymbol* i = frameVar(run, "i", mInteger);
  VarSymbol* f = frameVar(run, "f", mFloat);
  VarSymbol* r = frameVar(run, "r", mInteger);

  auto counting = new ForNode;
  // No step is given, so the loop counts up by 1. With n = 0 the start is already past the end and
  // the body does not run.
  counting->setParts(new VarLvalue(i), new IntConst(1), new VarLvalue(run.params[0]), nullptr);
  counting->getBody()->add(increment(total, new VarLvalue(i)));
  run.body->add(counting);

  auto halves = new ForNode;
  // The step is a constant, and 0.5 is used as it stands: f takes 0, 0.5 and 1, which leaves
  // passes at 3.
  halves->setParts(new VarLvalue(f), new IntConst(0), new IntConst(1), new FloatConst(0.5f));
  halves->getBody()->add(increment(passes, new IntConst(1)));
  run.body->add(halves);

  auto loop = new DoNode;
  loop->setText("DO");
  auto test = new IfNode;
  auto full = new IfClause(new GeExpr(mInteger, new VarLvalue(passes), new IntConst(5)));
  // The EXIT is given the loop it leaves, and the enclosing links lead from it through the clause
  // to that loop. They are set by hand because no parser builds this tree. The test comes before
  // the increment, so passes goes from 3 to 5 and stops there.
  auto leave = new ExitNode(loop);
  leave->setEnclosing(full);
  full->setEnclosing(loop);
  test->setEnclosing(loop);
  full->getBody()->add(leave);
  test->add(full);
  loop->getBody()->add(test);
  loop->getBody()->add(increment(passes, new IntConst(1)));
  run.body->add(loop);

  auto select = new SelectNode;
  select->setSelector(new VarLvalue(total));
  // Each pair is a first value and the number assigned to r. The clauses cover 9, 10 and 10, 11,
  // so a total of 10 matches both and only the first may run.
  const int32_t picks[][2] = {{9, 1}, {10, 2}};
  for (const auto& pick : picks) {
    auto values = new ExprList;
    values->add(new IntConst(pick[0]));
    values->add(new IntConst(pick[0] + 1));
    auto clause = new CaseClause(values);
    clause->getBody()->add(new SetNode(new VarLvalue(r), new IntConst(pick[1])));
    select->add(clause);
  }
  // A clause without values is the CASE ELSE and comes last.
  auto otherwise = new CaseClause;
  otherwise->getBody()->add(new SetNode(new VarLvalue(r), new IntConst(3)));
  select->add(otherwise);
  run.body->add(select);

  auto hundreds = new TimesExpr(mInteger, new VarLvalue(total), new IntConst(100));
  auto tens = new TimesExpr(mInteger, new VarLvalue(passes), new IntConst(10));
  run.body->add(new SetNode(new VarLvalue(run.result),
                            new PlusExpr(mInteger, new PlusExpr(mInteger, hundreds, tens), new VarLvalue(r))));

  int32_t result = 0;
  // For n = 4 the total is 10 and r is 1, which gives 1051. For n = 0 the total stays 0, no CASE
  // matches and r is 3, which gives 53.
  ASSERT_EQ(callInt(counter, "run", {4}, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 10 * 100 + 5 * 10 + 1);
  ASSERT_EQ(callInt(counter, "run", {0}, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 0 * 100 + 5 * 10 + 3);
}

// A computed float step is tested as an integer: 0.5 truncates to zero and
// the loop throws before its first pass.
TEST_F(GeneratedCodeRun, AComputedFloatStepBelowOneThrows) {
  ClassSymbol* counter = defineClass("Counter");
  Proc run = define(counter, "run", mInteger);
  VarSymbol* f = frameVar(run, "f", mFloat);
  VarSymbol* step = frameVar(run, "step", mFloat);
  run.body->add(new SetNode(new VarLvalue(step), new FloatConst(0.5f)));
  auto halves = new ForNode;
  // The step is read from a variable here, unlike the constant 0.5 of the loop in the previous
  // test, which ran normally.
  halves->setParts(new VarLvalue(f), new IntConst(0), new IntConst(1), new VarLvalue(step));
  run.body->add(halves);
  int32_t result = 0;
  EXPECT_EQ(callInt(counter, "run", {}, &result), EXIT_THROW);
}

// Vehicle(speed, label) with power = speed * 2 and tag = label & "!";
// Tank extends it, its init calls SUPER.init and its power adds 1 to
// SUPER.power(). Garage.run(n) makes one of each with NEW and arguments.
TEST_F(GeneratedCodeRun, ObjectsWithInheritanceSuperAndStringsRunInTheMachine) {
  ClassSymbol* vehicle = defineClass("Vehicle");
  VarSymbol* speed = field(vehicle, "speed", mInteger);
  VarSymbol* label = field(vehicle, "label", mString);

  // No result type is passed, so this procedure has no result variable, and the two statements
  // after its prolog only fill the fields.
  Proc vehicleInit = define(vehicle, "init", nullptr, {{"s", mInteger}, {"text", mString}});
  vehicleInit.body->add(new SetNode(new DotLvalue(new VarLvalue(vehicleInit.self), speed),
                                    new VarLvalue(vehicleInit.params[0])));
  vehicleInit.body->add(new SetNode(new DotLvalue(new VarLvalue(vehicleInit.self), label),
                                    new VarLvalue(vehicleInit.params[1])));
  Proc vehiclePower = define(vehicle, "power", mInteger);
  vehiclePower.body->add(new SetNode(
      new VarLvalue(vehiclePower.result),
      new TimesExpr(mInteger, new DotLvalue(new VarLvalue(vehiclePower.self), speed), new IntConst(2))));
  Proc tag = define(vehicle, "tag", mString);
  auto exclaimed = new ConcatExpr;
  exclaimed->add(new DotLvalue(new VarLvalue(tag.self), label));
  exclaimed->add(new StringConst("!"));
  tag.body->add(new SetNode(new VarLvalue(tag.result), exclaimed));

  // The subclass is declared once its base class is complete.
  ClassSymbol* tank = defineClass("Tank", vehicle);
  ClassSymbol* garage = defineClass("Garage");

  Proc tankInit = define(tank, "init", nullptr, {{"s2", mInteger}, {"text2", mString}});
  // addFirst puts each argument in front, so the list ends up as text, speed. The last argument is
  // then pushed first, as the prolog expects. Adding them at the end would swap the two.
  auto superArgs = new ExprList;
  superArgs->addFirst(new VarLvalue(tankInit.params[0]));
  superArgs->addFirst(new VarLvalue(tankInit.params[1]));
  // This node is a local of the test, not a heap object. It stays in scope until the end of the
  // test and so outlives both calls that generate code.
  FuncExpr superInit(vehicleInit.symbol, new SuperExpr(vehicle->getType(), tankInit.self), superArgs);
  tankInit.body->add(new CallNode(&superInit));
  Proc tankPower = define(tank, "power", mInteger);
  // The call goes through SUPER with the tank's own THIS, so the method of Vehicle runs on the
  // same object. A plain call would find Tank's power again and never end.
  tankPower.body->add(new SetNode(
      new VarLvalue(tankPower.result),
      new PlusExpr(mInteger, new FuncExpr(vehiclePower.symbol, new SuperExpr(vehicle->getType(), tankPower.self), nullptr),
                   new IntConst(1))));

  Proc run = define(garage, "run", mInteger, {{"n", mInteger}});
  VarSymbol* car = frameVar(run, "car", vehicle->getType());
  // Declared as Vehicle although it will hold a Tank, so that the call below has to pick the
  // method by the object's own class.
  VarSymbol* heavy = frameVar(run, "heavy", vehicle->getType());
  // Makes NEW cls(first, text). The init is called on a duplicate of the new object, so the object
  // itself is still there as the value of the expression. The arguments are added in reverse, as
  // for SUPER.init.
  auto newObject = [&](ClassSymbol* cls, Proc& init, ExprNode* first, const char* text) {
    auto args = new ExprList;
    args->addFirst(first);
    args->addFirst(new StringConst(text));
    return new NewExpr(cls, new FuncExpr(init.symbol, new DupExpr(cls->getType(), 2), args));
  };
  run.body->add(new SetNode(new VarLvalue(car), newObject(vehicle, vehicleInit, new VarLvalue(run.params[0]), "car")));
  run.body->add(new SetNode(new VarLvalue(heavy), newObject(tank, tankInit, new IntConst(10), "tank")));
  // car.power() + heavy.power() * 1000, the tank's power through its own class.
  run.body->add(new SetNode(
      new VarLvalue(run.result),
      new PlusExpr(mInteger, new FuncExpr(vehiclePower.symbol, new VarLvalue(car), nullptr),
                   new TimesExpr(mInteger, new FuncExpr(vehiclePower.symbol, new VarLvalue(heavy), nullptr),
                                 new IntConst(1000)))));
  Proc name = define(garage, "name", mString);
  // The new tank is never stored in a variable but serves directly as the object that tag is
  // called on. tag is inherited from Vehicle and reads the label that Tank's init passed on
  // through SUPER.init.
  auto tankArgs = new ExprList;
  tankArgs->addFirst(new IntConst(3));
  tankArgs->addFirst(new StringConst("tiger"));
  name.body->add(new SetNode(
      new VarLvalue(name.result),
      new FuncExpr(tag.symbol, new NewExpr(tank, new FuncExpr(tankInit.symbol, new DupExpr(tank->getType(), 2), tankArgs)),
                   nullptr)));

  int32_t result = 0;
  ASSERT_EQ(callInt(garage, "run", {7}, &result), EXIT_RANUNTILRETURN);
  // The car gives 14 and the tank 21, so 21014. If the tank ran Vehicle's power instead, the
  // result would be 20014.
  EXPECT_EQ(result, 7 * 2 + (10 * 2 + 1) * 1000);
  VmData text;
  ASSERT_EQ(call(garage, "name", {}, &text), EXIT_RANUNTILRETURN);
  EXPECT_STREQ(text.c_str(), "tiger!");
}

// Arrays with HBOUND, powers and float conversions, short-circuit
// conditions and a handler called through EXEC.
TEST_F(GeneratedCodeRun, ArraysPowersConditionsAndHandlersRunInTheMachine) {
  ClassSymbol* probe = defineClass("Probe");
  VarSymbol* hits = field(probe, "hits", mInteger);
  // Takes no arguments and returns nothing, so the handler can call it as a statement. It counts
  // in a field of the object, not in a local, so the count lasts between calls.
  Proc bump = define(probe, "bump", nullptr);
  bump.body->add(new SetNode(new DotLvalue(new VarLvalue(bump.self), hits),
                             new PlusExpr(mInteger, new DotLvalue(new VarLvalue(bump.self), hits), new IntConst(1))));

  Proc run = define(probe, "run", mInteger, {{"n", mInteger}});
  VarSymbol* items = frameVar(run, "items", TypeList::getArray());
  VarSymbol* i = frameVar(run, "i", mInteger);
  VarSymbol* sum = frameVar(run, "sum", mFloat);
  VarSymbol* h = frameVar(run, "h", TypeList::getHandler());
  // items = new Float array of n elements; items(i) = i ^ 2 for i = 1 TO
  // HBOUND(items), elements counting from 1.
  run.body->add(new SetNode(new VarLvalue(items), new NewArrayExpr(mFloat, new VarLvalue(run.params[0]))));
  auto fill = new ForNode;
  // The end value is asked of the array, so the loop follows n. n must be at least 2, because the
  // sum below reads items(2).
  fill->setParts(new VarLvalue(i), new IntConst(1), new HboundExpr(new VarLvalue(items)), nullptr);
  fill->getBody()->add(new SetNode(new SubscriptLvalue(mFloat, new VarLvalue(items), new VarLvalue(i)),
                                   new ExpExpr(new VarLvalue(i), new IntConst(2))));
  run.body->add(fill);
  // sum = items(1) + items(2) ^ 3 / 2 (a general power and a float division).
  run.body->add(new SetNode(
      new VarLvalue(sum),
      new PlusExpr(mFloat, new SubscriptLvalue(mFloat, new VarLvalue(items), new IntConst(1)),
                   new DivExpr(new ExpExpr(new SubscriptLvalue(mFloat, new VarLvalue(items), new IntConst(2)),
                                           new IntConst(3)),
                               new IntConst(2)))));
  // EXEC a handler of bump twice, once only when a short-circuit AND holds.
  run.body->add(new SetNode(new VarLvalue(h), new HandlerExpr(new VarLvalue(run.self), bump.symbol)));
  // The handler carries both the object and the method, so this call raises hits on the same
  // object run was called on. This first call is unconditional.
  run.body->add(new CallIndNode(new VarLvalue(h)));
  // The two clauses are n > 2 and NOT (sum = 0). Since sum is 33 whatever n is, the first clause
  // alone decides whether the second call happens.
  auto both = new AndExpr(mBoolean);
  both->add(new GtExpr(mInteger, new VarLvalue(run.params[0]), new IntConst(2)));
  both->add(new NotExpr(mBoolean, new EqExpr(mFloat, new VarLvalue(sum), new IntConst(0))));
  auto when = new IfNode;
  auto then = new IfClause(both);
  then->getBody()->add(new CallIndNode(new VarLvalue(h)));
  when->add(then);
  run.body->add(when);
  // run = sum (truncated) * 10 + hits.
  run.body->add(new SetNode(
      new VarLvalue(run.result),
      new PlusExpr(mInteger, new TimesExpr(mInteger, new VarLvalue(sum), new IntConst(10)),
                   new DotLvalue(new VarLvalue(run.self), hits))));

  int32_t result = 0;
  ASSERT_EQ(callInt(probe, "run", {4}, &result), EXIT_RANUNTILRETURN);
  // items = 1, 4, 9, 16; sum = 1 + 4 ^ 3 / 2 = 33.
  EXPECT_EQ(result, 33 * 10 + 2);
  // Two elements: the AND fails on its first clause and bump runs once.
  ASSERT_EQ(callInt(probe, "run", {2}, &result), EXIT_RANUNTILRETURN);
  // hits starts at 0 again because each call makes a new object. The sum does not change, as it
  // uses only the first two elements, so 331 differs from the first result, 332, by the one
  // skipped call.
  EXPECT_EQ(result, 33 * 10 + 1);
}

// Integer arithmetic wraps around and divides towards zero, a Float stored
// into an Integer is truncated, a FOR counts down with a negative step, and
// strings are compared and selected on.
TEST_F(GeneratedCodeRun, ArithmeticConversionsCountdownsAndStringTestsRunInTheMachine) {
  ClassSymbol* probe = defineClass("Probe");
  Proc run = define(probe, "run", mInteger, {{"n", mInteger}});
  VarSymbol* n = run.params[0];
  VarSymbol* big = frameVar(run, "big", mInteger);
  VarSymbol* digits = frameVar(run, "digits", mInteger);
  VarSymbol* word = frameVar(run, "word", mString);
  VarSymbol* i = frameVar(run, "i", mInteger);
  VarSymbol* down = frameVar(run, "down", mInteger);
  VarSymbol* score = frameVar(run, "score", mInteger);
  auto add = [&](SetNode* statement) { run.body->add(statement); };
  // Appends v = value to the body, so the statements run in the order in which the calls to set
  // and add stand here.
  auto set = [&](VarSymbol* v, ExprNode* value) { add(new SetNode(new VarLvalue(v), value)); };

  // big = n + 2147483647 wraps for n >= 1; digits = -7 \ 2 * 10 + (-7 MOD 2) = -31.
  set(big, new PlusExpr(mInteger, new VarLvalue(n), new IntConst(INT32_MAX)));
  set(digits, new PlusExpr(mInteger,
                           new TimesExpr(mInteger, new IDivExpr(new NegExpr(new VarLvalue(n)), new IntConst(2)),
                                         new IntConst(10)),
                           new ModExpr(new NegExpr(new VarLvalue(n)), new IntConst(2))));
  // down = 5 + 4 + ... + 1 by FOR i = 5 TO 1 STEP -1, then i is 0.
  auto countdown = new ForNode;
  // With a negative step the loop runs while i is not below the end value. It adds 5, 4, 3, 2 and
  // 1, making 15, and leaves i one step beyond the end, at 0.
  countdown->setParts(new VarLvalue(i), new IntConst(5), new IntConst(1), new IntConst(-1));
  countdown->getBody()->add(increment(down, new VarLvalue(i)));
  run.body->add(countdown);
  // score = 2.75 * 2 truncated: 5; + 100 when word = "go" after word = "g" & "o".
  set(score, new TimesExpr(mFloat, new FloatConst(2.75f), new IntConst(2)));
  // The word is joined at run time, so the comparison and the SELECT below have to look at the
  // characters and cannot pass just because two constants are the same entry.
  auto joined = new ConcatExpr;
  joined->add(new StringConst("g"));
  joined->add(new StringConst("o"));
  set(word, joined);
  auto same = new IfNode;
  auto match = new IfClause(new EqExpr(mString, new VarLvalue(word), new StringConst("go")));
  match->getBody()->add(increment(score, new IntConst(100)));
  same->add(match);
  run.body->add(same);
  // SELECT word: CASE "stop" adds 1000, CASE "go" adds 2000.
  auto select = new SelectNode;
  select->setSelector(new VarLvalue(word));
  // Grows with each clause, so the score tells which CASE ran: 1000 for "stop", 2000 for "go",
  // 3000 if both did.
  int32_t bonus = 1000;
  for (const char* text : {"stop", "go"}) {
    auto values = new ExprList;
    values->add(new StringConst(text));
    auto clause = new CaseClause(values);
    clause->getBody()->add(increment(score, new IntConst(bonus)));
    bonus += 1000;
    select->add(clause);
  }
  run.body->add(select);
  // The result packs the checks: the wrapped sum is negative, digits and
  // down as computed, i after the countdown, and the score.
  auto negative = new LtExpr(mInteger, new VarLvalue(big), new IntConst(0));
  auto checks = new AndExpr(mBoolean);
  checks->add(negative);
  checks->add(new EqExpr(mInteger, new VarLvalue(digits), new IntConst(-31)));
  checks->add(new EqExpr(mInteger, new VarLvalue(down), new IntConst(15)));
  checks->add(new EqExpr(mInteger, new VarLvalue(i), new IntConst(0)));
  auto verdict = new IfNode;
  auto passed = new IfClause(checks);
  passed->getBody()->add(new SetNode(new VarLvalue(run.result), new VarLvalue(score)));
  verdict->add(passed);
  // A clause without a condition is the ELSE. It returns -1, which no score can be, so a failed
  // check cannot pass for a result.
  auto failed = new IfClause(nullptr);
  failed->getBody()->add(new SetNode(new VarLvalue(run.result), new IntConst(-1)));
  verdict->add(failed);
  run.body->add(verdict);

  int32_t result = 0;
  ASSERT_EQ(callInt(probe, "run", {7}, &result), EXIT_RANUNTILRETURN);
  // 5.5 stored as an Integer is 5, the matching word adds 100 and CASE "go" adds 2000, which makes
  // 2105.
  EXPECT_EQ(result, 5 + 100 + 2000);
}
