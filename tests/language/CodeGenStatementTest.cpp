/*
 * Checks the code generated for procedures and statements, from prolog to RETURN, along with the
 * trace and error records kept while generating. Trees are built by hand, including the frame
 * class and the enclosing links that generation depends on: an EXIT follows those links outwards
 * to the loop it leaves. Listings are compared with their label numbers, which run on from one
 * stream to the next within a test, so an added or reordered label shifts the expectations after
 * it.
 */
#include "CodeGenTestSupport.h"

#include "language/BodyNode.h"
#include "language/CallIndNode.h"
#include "language/CallNode.h"
#include "language/CaseClause.h"
#include "language/DoNode.h"
#include "language/EndInitProlog.h"
#include "language/EndProlog.h"
#include "language/ExitNode.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/ForNode.h"
#include "language/FuncExpr.h"
#include "language/FunctionNode.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/InitProcNode.h"
#include "language/IntConst.h"
#include "language/NotExpr.h"
#include "language/ParamExpr.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/StringConst.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/TraceBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using qvtest::Lines;

namespace {

class CodeGenStatement : public qvtest::CodeGenTest {
protected:
  // x = value, as a marker statement.
  SetNode* set(int value) { return new SetNode(mX, new IntConst(value)); }
  // Takes the load instruction and not the number, because the mnemonic depends on the value: 1
  // loads as LDICONST_1 but 5 as BIPUSH 5.
  static Lines setLines(const char* value) { return {"// SET", value, "GETFRAME", "SETIFIELD x"}; }
  static Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  }

  // var adds x to mFrame, which works in a member initialiser because the base class constructor
  // has run by then.
  VarLvalue* mX = var("x", mInteger);
};

}  // namespace

TEST_F(CodeGenStatement, AnEmptySubMakesItsFrameAndReturns) {
  UserProcSymbol* drive = method(mRobot, "drive", nullptr);
  ProcNode* node = drive->getBody();
  node->setFrameClass(mFrame);
  // EndProlog is an ordinary entry in the body's statement list; it puts the "Start of method
  // body" line after the frame set-up.
  node->getBody()->add(new EndProlog);
  node->gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// SUB/FUNCTION prolog", "Robot.drive:",
                                 "B2CPUSH Robot.drive ; create new stack-frame object", "NEWOBJ",
                                 "SETFRAME ; let getframe see it", "// Start of method body",
                                 "$L1: ; jump here to exit sub/function", "RETURN ; end sub"}));
  EXPECT_EQ(node->getEgi(), nullptr);
  EXPECT_EQ(TraceBack::innermost(), nullptr);
  mCode.assignOffsets();
  EXPECT_EQ(drive->getCodeOffset(), 0u);

  // Without a frame class there is no frame to make: reported, no code.
  qvtest::AssertRecorder asserts;
  CodeStream none;
  method(mRobot, "stop", nullptr)->getBody()->gen(none);
  EXPECT_TRUE(asserts.fired("frame class"));
  EXPECT_TRUE(lines(none).empty());
}

TEST_F(CodeGenStatement, AFunctionReturnsItsResultVariable) {
  struct Case {
    TypeInfo* type;
    const char* load;
  };
  const Case cases[] = {{mFloat, "GETFFIELD speed ; push return-value variable"},
                        {mString, "GETSFIELD speed ; push return-value variable"},
                        {mBoolean, "GETIFIELD speed ; push return-value variable"},
                        {mRobot->getType(), "GETOFIELD speed ; push return-value variable"}};
  for (const Case& c : cases) {
    auto node = static_cast<FunctionNode*>(method(mRobot, "speed", c.type)->getBody());
    node->setFrameClass(mFrame);
    node->setResultVar(local("speed", c.type));
    CodeStream code;
    // xgenexit is called alone to get just the ending. The result variable's type picks the load,
    // and Boolean shares GETIFIELD with Integer.
    node->xgenexit(code);
    EXPECT_EQ(lines(code), (Lines{"GETFRAME", c.load, "RETURN ; end function"}));
  }
}

TEST_F(CodeGenStatement, AnInitInitialisesTheDataMembersAfterTheParameterCopies) {
  UserProcSymbol* init = method(mRobot, "init", nullptr, {{"speed", mInteger}});
  auto node = static_cast<InitProcNode*>(init->getBody());
  // The label and the pushed class read Robot.drive although the procedure is init, as the name
  // comes from this frame class.
  node->setFrameClass(mFrame);
  VarSymbol* speed = local("speed", mInteger);
  // ParamExpr stands for an argument already on the stack, so the copy into speed shows a store
  // and no load.
  node->getBody()->add(new SetNode(new VarLvalue(speed), new ParamExpr(mInteger)));
  auto prolog = new EndInitProlog;
  // The prolog finds its procedure through the enclosing link. Without it the ipn assertion at the
  // end of the test fires and no code comes out.
  prolog->setEnclosing(node);
  node->getBody()->add(prolog);
  // Added after the prolog node but generated at its place: x = 5 must come after the parameter
  // copies and before x = 6 from the body.
  node->getPrivateInit()->add(set(5));
  node->getBody()->add(set(6));
  node->gen(mCode);
  EXPECT_EQ(lines(mCode), join({{"// SUB/FUNCTION prolog", "Robot.drive:",
                                 "B2CPUSH Robot.drive ; create new stack-frame object", "NEWOBJ",
                                 "SETFRAME ; let getframe see it", "// SET", "GETFRAME", "SETIFIELD speed",
                                 "// Initialize data members..."},
                                setLines("BIPUSH 5"),
                                {"// Start of method body"},
                                setLines("BIPUSH 6"),
                                {"$L1: ; jump here to exit sub/function", "RETURN ; end sub"}}));

  qvtest::AssertRecorder asserts;
  CodeStream outside;
  EndInitProlog().gen(outside);
  EXPECT_TRUE(asserts.fired("ipn"));
  EXPECT_TRUE(lines(outside).empty());
}

TEST_F(CodeGenStatement, IfTestsEachClauseAndJumpsToTheEnd) {
  VarSymbol* a = local("a", mBoolean);
  VarSymbol* b = local("b", mBoolean);
  IfNode chain;
  // A clause with a null condition is the ELSE. Marker values are the number of clauses already
  // added plus 2, so the bodies set 2, 3 and 4.
  for (IfClause* clause : {new IfClause(new VarLvalue(a)), new IfClause(new VarLvalue(b)), new IfClause(nullptr)}) {
    clause->getBody()->add(set(static_cast<int>(chain.clauses().size()) + 2));
    chain.add(clause);
  }
  // A false a jumps to $L3, where b is tested, and a false b to $L5, the ELSE body. Bodies before
  // the last one end with GOTO $L1. The ELSE takes no labels, which is why the next IF starts at
  // $L6.
  chain.gen(mCode);
  // Labels: E $L1, T1 $L2, N1 $L3, T2 $L4, N2 $L5.
  EXPECT_EQ(lines(mCode), join({{"// IF", "GETFRAME", "GETIFIELD a", "IFEQ $L3", "// THEN", "$L2:"},
                                setLines("BIPUSH 2"),
                                {"GOTO $L1", "// ELSE IF", "$L3:", "GETFRAME", "GETIFIELD b", "IFEQ $L5", "// THEN",
                                 "$L4:"},
                                setLines("BIPUSH 3"),
                                {"GOTO $L1", "// ELSE IF", "$L5:"},
                                setLines("BIPUSH 4"),
                                {"// ELSE", "$L1:", "// END IF"}}));

  CodeStream single;
  IfNode one;
  one.add(new IfClause(new VarLvalue(a)));
  one.gen(single);
  EXPECT_EQ(lines(single), (Lines{"// IF", "GETFRAME", "GETIFIELD a", "IFEQ $L8", "// THEN", "$L7:", "// ELSE IF",
                                  "$L8:", "$L6:", "// END IF"}));
}

TEST_F(CodeGenStatement, DoLoopsTestAtTheTopTheBottomOrNowhere) {
  VarSymbol* c = local("c", mBoolean);
  DoNode whileTop;
  whileTop.setConditions(new VarLvalue(c), nullptr);
  whileTop.gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// DO", "$L1:", "// WHILE", "GETFRAME", "GETIFIELD c", "IFEQ $L2", "$L3:",
                                 "// DO body", "// LOOP", "GOTO $L1", "$L2:"}));
  CodeStream bottom;
  DoNode untilBottom;
  // NotExpr generates no instruction but turns the jump round: IFEQ $L4 goes back while c is
  // false. The test at the top uses IFEQ to leave the loop when c is false.
  untilBottom.setConditions(nullptr, new NotExpr(mBoolean, new VarLvalue(c)));
  untilBottom.gen(bottom);
  EXPECT_EQ(lines(bottom), (Lines{"// DO", "$L4:", "// DO body", "// LOOP", "// WHILE", "GETFRAME", "GETIFIELD c",
                                  "IFEQ $L4", "$L5:"}));
  CodeStream endless;
  DoNode forever;
  forever.getBody()->add(new ExitNode(&forever));
  // The exit needs its link to the loop before gen; without one it asserts and leaves no GOTO, as
  // the EXIT test below shows.
  forever.getBody()->statements().back()->setEnclosing(&forever);
  forever.gen(endless);
  EXPECT_EQ(lines(endless), (Lines{"// DO", "$L6:", "// DO body", "// EXIT", "GOTO $L7", "// LOOP", "GOTO $L6",
                                   "$L7:"}));
  EXPECT_EQ(forever.getEgi(), nullptr);
}

TEST_F(CodeGenStatement, ForKeepsVariableFinalAndStepOnTheStack) {
  auto loop = new ForNode;
  // A null step means 1. Final is evaluated once, after the start has been stored, so it cannot
  // change while looping. The check compares final with var ahead of the body: at var = 10 the
  // result is 0 and the body runs, at 11 final is the smaller and IFLT leaves, which gives ten
  // passes. &var, final and step stay on the stack throughout, and the POPs at $L2 remove them.
  loop->setParts(mX, new IntConst(1), new IntConst(10), nullptr);
  // RDUP n copies the entry n places below the top: with &var, final, step on the stack RDUP 1
  // gives final, and once that copy is there &var is at RDUP 3.
  loop->gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// FOR",
                                 "GETFRAME",
                                 "LDRFIELD x",
                                 "DUP ; &var, &var",
                                 "LDICONST_1",
                                 "SWAP ; &var, start, &var",
                                 "SETIREF ; var = start; leave &var",
                                 "BIPUSH 10 ; &var, final",
                                 "LDICONST_1 ; &var, final, step = 1",
                                 "$L1: ; enter (and loop back) here",
                                 "RDUP 1 ; &var, final, step, final",
                                 "RDUP 3 ; &var, final, step, final, &var",
                                 "GETIREF ; &var, final, step, final, var",
                                 "ICMP ; icmp/fcmp: &var, final, step, cmp",
                                 "IFLT $L2 ; &var, final, step",
                                 "// FOR body",
                                 "// NEXT",
                                 "RDUP 2 ; &var, final, step, &var",
                                 "GETIREF ; &var, final, step, var",
                                 "RDUP 1 ; &var, final, step, var, step",
                                 "IADD ; &var, final, step, (var + step)",
                                 "RDUP 3 ; &var, final, step, (var + step), &var",
                                 "SETIREF ; &var, final, step",
                                 "GOTO $L1 ; back to check var against final",
                                 "$L2: ; jump here to break loop",
                                 "POP ; discard step",
                                 "POP ; discard final",
                                 "POP ; discard &var"}));
}

TEST_F(CodeGenStatement, AForStepIsTestedInItsOwnTypeAndAComputedOneAtRunTime) {
  VarLvalue* f = var("f", mFloat);
  VarSymbol* step = local("step", mFloat);
  auto negative = new ForNode;
  // Counting down only reverses the branch: IFGT leaves once final is greater than var, here at 1
  // against 0. The step sits at index 8 and the branch at 14, as in the listing of the test above.
  negative->setParts(mX, new IntConst(5), new IntConst(1), new IntConst(-1));
  negative->gen(mCode);
  Lines out = lines(mCode);
  EXPECT_EQ(out[8], "LDICONST_M1 ; &var, final, step");
  EXPECT_EQ(out[14], "IFGT $L2 ; &var, final, step");

  CodeStream half;
  auto constant = new ForNode;
  constant->setParts(f, new IntConst(0), new IntConst(1), new FloatConst(0.5f));
  constant->gen(half);
  out = lines(half);
  EXPECT_EQ(out[4], "LDFCONST_0");
  EXPECT_EQ(out[8], "LDFC2 0.5 ; &var, final, step");
  EXPECT_EQ(out[13], "FCMP ; icmp/fcmp: &var, final, step, cmp");
  EXPECT_EQ(out[14], "IFLT $L4 ; &var, final, step");

  CodeStream computed;
  auto runtime = new ForNode;
  // The sign of a computed step is unknown while generating, so it is tested on each pass. If
  // int(step) is above 0, final and var are compared as they stand; otherwise SWAP exchanges them,
  // and the same IFLT serves both directions. For final 1, var 0 and step -1 the swapped compare
  // is 0 against 1, which leaves the loop. A step whose integer value is 0 runs into THROW before
  // the first check.
  runtime->setParts(f, new IntConst(0), new IntConst(1), new VarLvalue(step));
  runtime->gen(computed);
  out = lines(computed);
  const Lines check(out.begin() + 9, out.begin() + 27);
  EXPECT_EQ(check, (Lines{"GETFFIELD step ; &var, final, step",
                          "DUP ; &var, final, step, step",
                          "F2I ; &var, final, step, int(step)",
                          "IFNE $L5 ; &var, final, step",
                          "THROW",
                          "$L5: ; enter (and loop back) here",
                          "RDUP 1 ; &var, final, step, final",
                          "RDUP 3 ; &var, final, step, final, &var",
                          "GETFREF ; &var, final, step, final, var",
                          "RDUP 2 ; &var, final, step, final, var, step",
                          "F2I ; &var, final, step, final, var, int(step)",
                          "IFGT $L7 ; &var, final, step, final, var",
                          "SWAP ; &var, final, step, var, final",
                          "$L7: ; jump here for positive step",
                          "FCMP ; &var, final, step, comparison",
                          "IFLT $L6 ; &var, final, step",
                          "// FOR body",
                          "// NEXT"}));

  // An Integer step needs no conversion: the note goes on the DUP.
  CodeStream integer;
  VarSymbol* count = local("count", mInteger);
  auto intLoop = new ForNode;
  intLoop->setParts(var("i", mInteger), new IntConst(0), new IntConst(1), new VarLvalue(count));
  intLoop->gen(integer);
  EXPECT_EQ(lines(integer)[10], "DUP ; &var, final, step, int(step)");
}

TEST_F(CodeGenStatement, ExitDiscardsWhatTheStatementsOnTheWayKeep) {
  // DO / SELECT / CASE / FOR / EXIT DO, enclosing statements as the grammar
  // sets them: the clause's is the DO, the SELECT links itself in.
  auto loop = new DoNode;
  auto select = new SelectNode;
  select->setSelector(new IntConst(1));
  auto clause = new CaseClause;
  clause->setEnclosing(loop);
  select->add(clause);
  loop->getBody()->add(select);
  auto inner = new ForNode;
  inner->setParts(mX, new IntConst(1), new IntConst(2), nullptr);
  inner->setEnclosing(clause);
  clause->getBody()->add(inner);
  auto exit = new ExitNode(loop);
  exit->setEnclosing(inner);
  inner->getBody()->add(exit);
  loop->gen(mCode);
  Lines out = lines(mCode);
  auto at = std::find(out.begin(), out.end(), "// EXIT");
  ASSERT_NE(at, out.end());
  // On the way out the FOR drops its three entries and the SELECT its one, innermost first. The
  // GOTO then reaches the DO's exit label with the stack as it was when the loop began.
  EXPECT_EQ(Lines(at, at + 6), (Lines{"// EXIT", "POP ; discard step", "POP ; discard final", "POP ; discard &var",
                                      "POP ; remove SELECT value", "GOTO $L2"}));
  EXPECT_EQ(out.back(), "$L2:");

  qvtest::AssertRecorder asserts;
  CodeStream stray;
  IfNode notALoop;
  // Two ways to fail: lost has no enclosing link, so the walk ends before meeting its target;
  // noLabel finds its target, but that holds no egi to take a label from. Both stop after the EXIT
  // comment line, without a GOTO.
  ExitNode lost(&notALoop);
  lost.gen(stray);
  EXPECT_TRUE(asserts.fired("node != NULL"));
  ExitNode noLabel(&notALoop);
  noLabel.setEnclosing(&notALoop);
  noLabel.gen(stray);
  EXPECT_TRUE(asserts.fired("egi != NULL"));
  EXPECT_EQ(lines(stray), (Lines{"// EXIT", "// EXIT"}));
}

TEST_F(CodeGenStatement, SelectComparesCopiesOfTheSelectorClauseByClause) {
  VarSymbol* s = local("s", mInteger);
  SelectNode select;
  select.setSelector(new VarLvalue(s));
  // Values before the last jump to the body with IFEQ when equal; the last one uses IFNE to skip
  // to the next clause and otherwise falls through. For s = 3 the compare with 2 is not zero, the
  // one with 3 is, and $L2 is reached without a jump; s = 4 goes to $L3.
  auto values = new ExprList;
  values->add(new IntConst(2));
  values->add(new IntConst(3));
  auto first = new CaseClause(values);
  first->getBody()->add(set(1));
  select.add(first);
  auto otherwise = new CaseClause;
  otherwise->getBody()->add(set(0));
  select.add(otherwise);
  // DUP keeps the selector for the next compare; it leaves the stack once, at $L1, where both
  // bodies end up.
  select.gen(mCode);
  // Labels: X $L1, M1 $L2, N1 $L3, M2 $L4, N2 $L5.
  EXPECT_EQ(lines(mCode), join({{"// SELECT", "GETFRAME", "GETIFIELD s", "// CASE", "DUP", "BIPUSH 2", "ICMP",
                                 "IFEQ $L2", "DUP", "BIPUSH 3", "ICMP", "IFNE $L3", "// CASE body", "$L2:"},
                                setLines("LDICONST_1"),
                                {"GOTO $L1", "$L3:", "// CASE", "// CASE body", "$L4:"},
                                setLines("LDICONST_0"),
                                {"GOTO $L1", "$L5:", "$L1:", "POP ; remove SELECT value"}}));
  EXPECT_EQ(first->getEnclosing(), &select);

  // A Float selector compares floats: integer values become float constants.
  CodeStream real;
  SelectNode floats;
  floats.setSelector(new FloatConst(2.5f));
  auto one = new ExprList;
  one->add(new IntConst(2));
  floats.add(new CaseClause(one));
  floats.gen(real);
  EXPECT_EQ(lines(real)[3], "DUP");
  EXPECT_EQ(lines(real)[4], "LDFC2 2");
  EXPECT_EQ(lines(real)[5], "FCMP");
}

TEST_F(CodeGenStatement, CallsDiscardAFunctionResultAndExecCallsAHandler) {
  VarSymbol* self = local("this", mRobot->getType());
  UserProcSymbol* speed = method(mRobot, "speed", mFloat);
  UserProcSymbol* go = method(mRobot, "go", nullptr);
  VarSymbol* handler = local("h", TypeList::getHandler());
  FuncExpr function(speed, new VarLvalue(self), nullptr);
  // speed has a result that nothing uses, so CALL pops it; go has none, and a POP there would take
  // something else off the stack.
  CallNode(&function).gen(mCode);
  FuncExpr sub(go, new VarLvalue(self), nullptr);
  CallNode(&sub).gen(mCode);
  CallIndNode(new VarLvalue(handler)).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// CALL", "GETFRAME", "GETOFIELD this", "INVOKE speed",
                                 "POP ; discard function result", "// CALL", "GETFRAME", "GETOFIELD this", "INVOKE go",
                                 "// CALL handler", "GETFRAME", "GETOFIELD h", "INVOKEINDIRECT"}));
}

TEST_F(CodeGenStatement, TheDriversTraceRestoreTheEmitterAndNameWhereAnErrorArose) {
  std::ostringstream trace;
  // codeGenTrace is not local to the test, so its stream is set back to null before trace goes out
  // of scope. Doing that right after gen also keeps later output out of the text compared below.
  codeGenTrace.setStream(&trace);
  mCode.setCurrentEmitter("Outer", "gen");
  SetNode(mX, new IntConst(1)).gen(mCode);
  codeGenTrace.setStream(nullptr);
  EXPECT_EQ(mCode.getCurrentEmitter(), CodeStream::Emitter("Outer", "gen"));
  EXPECT_EQ(dumpIndent, "");
  EXPECT_EQ(trace.str(),
            "Entering SetNode::gen\n"
            "  Entering IntConst::gen\n"
            "  Leaving  IntConst::gen\n"
            "  Entering VarLvalue::genset\n"
            "    VarLvalue::xgenset for x\n"
            "  Leaving  VarLvalue::genset\n"
            "Leaving  SetNode::gen\n");

  // A node without code of its own leaves a comment line only.
  CodeStream unknown;
  CaseClause().gen(unknown);
  EXPECT_EQ(lines(unknown), (Lines{"// CaseClause::gen not yet implemented"}));

  // An IF on a String inside a procedure: the records innermost first.
  UserProcSymbol* drive = method(mRobot, "drive", nullptr);
  drive->getBody()->setFrameClass(mFrame);
  auto test = new IfNode;
  test->add(new IfClause(new StringConst("yes")));
  drive->getBody()->getBody()->add(test);
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  CodeStream failing;
  drive->getBody()->gen(failing);
  EXPECT_TRUE(asserts.fired("NULL == \"This type cannot be used as a boolean!\""));
  const std::string text = log.text();
  const size_t clause = text.find("In IF statement's 1st condition");
  const size_t statement = text.find("the 1st statement");
  const size_t procedure = text.find("compiling Robot.drive");
  // find returns npos, the largest size_t, for a missing text, so without these checks EXPECT_LT
  // could pass on a record that is not there.
  ASSERT_NE(clause, std::string::npos);
  ASSERT_NE(statement, std::string::npos);
  ASSERT_NE(procedure, std::string::npos);
  EXPECT_LT(clause, statement);
  EXPECT_LT(statement, procedure);
  EXPECT_EQ(TraceBack::innermost(), nullptr);
}
