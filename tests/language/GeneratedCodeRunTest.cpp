#include "CodeGenTestSupport.h"

#include "language/BodyNode.h"
#include "language/CaseClause.h"
#include "language/DoNode.h"
#include "language/EndProlog.h"
#include "language/ExitNode.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/ForNode.h"
#include "language/FunctionNode.h"
#include "language/GeExpr.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/IntConst.h"
#include "language/ParamExpr.h"
#include "language/PlusExpr.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/TimesExpr.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class GeneratedCodeRun : public qvtest::CodeGenTest {
protected:
  // A function of a class of its own, with its frame class, prologue and
  // the statements the test adds.
  void SetUp() override {
    mCounter = makeClass("Counter");
    mRun = method(mCounter, "run", mInteger, {{"n", mInteger}});
    GeneralSymbolTable* scope = mRun->getScope();
    mRunFrame = new ClassSymbol("Counter.run", 0, scope);
    mRunFrame->setType(TypeList::getInstance()->getUserType("Counter.run", nullptr, mRunFrame));
    mNode = static_cast<FunctionNode*>(mRun->getBody());
    mNode->setFrameClass(mRunFrame);
    VarSymbol* self = frameVar("this", mCounter->getType());
    VarSymbol* n = *mRun->beginParams();
    n->setParent(mRunFrame);
    mResult = frameVar("run", mInteger);
    mNode->setResultVar(mResult);
    mNode->setText("function");
    body()->add(new SetNode(new VarLvalue(self), new ParamExpr(mCounter->getType())));
    body()->add(new SetNode(new VarLvalue(n), new ParamExpr(mInteger)));
    body()->add(new EndProlog);
    body()->setHasStatements(false);
    mN = n;
  }

  VarSymbol* frameVar(const std::string& name, TypeInfo* type) {
    auto variable = new VarSymbol(name, type, 7);
    mRunFrame->getMembers()->add(variable);
    variable->setParent(mRunFrame);
    return variable;
  }
  BodyNode* body() { return mNode->getBody(); }

  // Compiles the classes, loads them into a machine and calls run(n) on a
  // new object; the exit state, and the result in *result.
  int32_t compileAndRun(int32_t n, int32_t* result) {
    CodeStream code;
    mRun->gen(code);
    std::ostringstream file;
    EXPECT_TRUE(code.writeVMF(file, {mCounter, mRunFrame}));
    RCPtr<VmCode> loaded = new VmCode("Vehicles/Counter.vmf");
    std::istringstream in(file.str(), std::ios::in | std::ios::binary);
    if (!loaded->Load(in)) return -1;
    VmClass* cls = loaded->getClass("Counter", false);
    if (!cls) return -1;
    VirtualMachine vm;
    vm.setCode(loaded.get());
    if (!vm.allocateObject(cls->getID())) return -1;
    StackOps& stack = vm.getStackOps();
    const VmData object = stack.pop();
    CallStack& calls = vm.getCallStack();
    if (!calls.push(0, loaded.get()) || !calls.push(CallFrame::kNativeReturn, loaded.get())) return -1;
    if (!vm.enterMethod(*cls, cls->findMethod("run"))) return -1;
    stack.pushInt(n);
    stack.push(object);
    vm.setRunning(true);
    const int32_t state = vm.run(100000);
    if (state == EXIT_RANUNTILRETURN) *result = stack.popInt();
    return state;
  }

  ClassSymbol* mCounter = nullptr;
  UserProcSymbol* mRun = nullptr;
  ClassSymbol* mRunFrame = nullptr;
  FunctionNode* mNode = nullptr;
  VarSymbol* mResult = nullptr;
  VarSymbol* mN = nullptr;
};

}  // namespace

// total = 1 + ... + n by FOR; passes counts a FOR over 0, 0.5, 1, then a
// DO raises it to 5 and EXITs; SELECT picks r by the total (CASE 9, 10 and
// CASE 10, 11: the first match wins). The result is total * 100 +
// passes * 10 + r.
TEST_F(GeneratedCodeRun, LoopsSelectionAndArithmeticRunInTheMachine) {
  VarSymbol* total = frameVar("total", mInteger);
  VarSymbol* passes = frameVar("passes", mInteger);
  VarSymbol* i = frameVar("i", mInteger);
  VarSymbol* f = frameVar("f", mFloat);
  VarSymbol* r = frameVar("r", mInteger);
  auto increment = [&](VarSymbol* v, ExprNode* by) {
    return new SetNode(new VarLvalue(v), new PlusExpr(mInteger, new VarLvalue(v), by));
  };

  auto counting = new ForNode;
  counting->setParts(new VarLvalue(i), new IntConst(1), new VarLvalue(mN), nullptr);
  counting->getBody()->add(increment(total, new VarLvalue(i)));
  body()->add(counting);

  auto halves = new ForNode;
  halves->setParts(new VarLvalue(f), new IntConst(0), new IntConst(1), new FloatConst(0.5f));
  halves->getBody()->add(increment(passes, new IntConst(1)));
  body()->add(halves);

  auto loop = new DoNode;
  loop->setText("DO");
  auto test = new IfNode;
  auto full = new IfClause(new GeExpr(mInteger, new VarLvalue(passes), new IntConst(5)));
  auto leave = new ExitNode(loop);
  leave->setEnclosing(full);
  full->setEnclosing(loop);
  test->setEnclosing(loop);
  full->getBody()->add(leave);
  test->add(full);
  loop->getBody()->add(test);
  loop->getBody()->add(increment(passes, new IntConst(1)));
  body()->add(loop);

  auto select = new SelectNode;
  select->setSelector(new VarLvalue(total));
  const int32_t picks[][2] = {{9, 1}, {10, 2}};
  for (const auto& pick : picks) {
    auto values = new ExprList;
    values->add(new IntConst(pick[0]));
    values->add(new IntConst(pick[0] + 1));
    auto clause = new CaseClause(values);
    clause->getBody()->add(new SetNode(new VarLvalue(r), new IntConst(pick[1])));
    select->add(clause);
  }
  auto otherwise = new CaseClause;
  otherwise->getBody()->add(new SetNode(new VarLvalue(r), new IntConst(3)));
  select->add(otherwise);
  body()->add(select);

  auto hundreds = new TimesExpr(mInteger, new VarLvalue(total), new IntConst(100));
  auto tens = new TimesExpr(mInteger, new VarLvalue(passes), new IntConst(10));
  body()->add(new SetNode(new VarLvalue(mResult),
                          new PlusExpr(mInteger, new PlusExpr(mInteger, hundreds, tens), new VarLvalue(r))));

  int32_t result = 0;
  ASSERT_EQ(compileAndRun(4, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 10 * 100 + 5 * 10 + 1);
  ASSERT_EQ(compileAndRun(0, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 0 * 100 + 5 * 10 + 3);
}

// A computed float step is tested as an integer: 0.5 truncates to zero and
// the loop throws before its first pass.
TEST_F(GeneratedCodeRun, AComputedFloatStepBelowOneThrows) {
  VarSymbol* f = frameVar("f", mFloat);
  VarSymbol* step = frameVar("step", mFloat);
  body()->add(new SetNode(new VarLvalue(step), new FloatConst(0.5f)));
  auto halves = new ForNode;
  halves->setParts(new VarLvalue(f), new IntConst(0), new IntConst(1), new VarLvalue(step));
  body()->add(halves);
  int32_t result = 0;
  EXPECT_EQ(compileAndRun(1, &result), EXIT_THROW);
}
