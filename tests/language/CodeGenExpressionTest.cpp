/*
 * Builds small expression trees by hand, generates code from them and compares the listing with
 * the exact instructions expected. A node's gen appends to the stream it is given, so a test takes
 * a new CodeStream wherever it wants a separate listing. The expected lines read as a stack trace:
 * operands are pushed first, the instruction that uses them follows, and an assignment computes
 * its value before it reaches for the place.
 */
#include "CodeGenTestSupport.h"

#include "assets/ChuffStream.h"
#include "language/BuiltInProc.h"
#include "language/ConcatExpr.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/ExprList.h"
#include "language/HandlerExpr.h"
#include "language/HboundExpr.h"
#include "language/NewArrayExpr.h"
#include "language/NewExpr.h"
#include "language/ParamExpr.h"
#include "language/SubscriptLvalue.h"
#include "language/SuperExpr.h"
#include "support/AssertHooks.h"
#include "language/BinOpExpr.h"
#include "language/ExpExpr.h"
#include "language/FloatConst.h"
#include "language/FuncExpr.h"
#include "language/GenCoerced.h"
#include "language/IntConst.h"
#include "language/NullConst.h"
#include "language/SetNode.h"
#include "language/StringConst.h"

#include <gtest/gtest.h>

#include <sstream>

using qvtest::Lines;

namespace {
class CodeGenExpression : public qvtest::CodeGenTest {};
}  // namespace

// The right side is generated first, so y + 1 already lies on the stack when the second GETFRAME
// pushes the frame for SETIFIELD x.
TEST_F(CodeGenExpression, AssignmentOfASumLoadsFromTheFrameAndStoresIntoIt) {
  VarSymbol* x = local("x", mInteger);
  VarSymbol* y = local("y", mInteger);
  SetNode set(new VarLvalue(x), new PlusExpr(mInteger, new VarLvalue(y), new IntConst(1)));
  set.gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// SET", "GETFRAME", "GETIFIELD y", "LDICONST_1", "IADD", "GETFRAME",
                                 "SETIFIELD x"}));
}

TEST_F(CodeGenExpression, FloatAdditionConvertsTheIntegerOperand) {
  VarSymbol* f = local("f", mFloat);
  VarSymbol* i = local("i", mInteger);
  PlusExpr(mFloat, new VarLvalue(f), new VarLvalue(i)).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"GETFRAME", "GETFFIELD f", "GETFRAME", "GETIFIELD i", "I2F", "FADD"}));
  // A constant operand needs no I2F: 2 becomes a Float while generating and loads as LDFC2 2,
  // whereas the variable above is converted after its load.
  CodeStream constant;
  PlusExpr(mFloat, new VarLvalue(f), new IntConst(2)).gen(constant);
  EXPECT_EQ(lines(constant), (Lines{"GETFRAME", "GETFFIELD f", "LDFC2 2", "FADD"}));
}

TEST_F(CodeGenExpression, PowersByConstantsNeedNoCallUpToTwo) {
  VarSymbol* x = local("x", mFloat);
  VarSymbol* n = local("n", mInteger);
  VarSymbol* f = local("f", mFloat);
  UserProcSymbol* speed = method(mRobot, "speed", mFloat);
  struct Case {
    ExprNode* exponent;
    ExprNode* base;
    Lines expected;
  };
  // Exponent 0 drops the base altogether, so the call to speed leaves no INVOKE. Exponent 2
  // evaluates the base once and multiplies it by its DUP. Where a call is needed, a positive
  // constant picks _floatExpPosInt, a negative constant or an Integer variable _floatExpInt, and a
  // Float exponent _floatExpFloat. An Integer base is made a Float for the call, while an Integer
  // exponent stays as it is.
  const Case cases[] = {
      {new IntConst(0), new FuncExpr(speed, new VarLvalue(x), nullptr),
       {"LDFCONST_1 ; x^0 == 1; left operand irrelevant!"}},
      {new IntConst(1), new VarLvalue(x), {"GETFRAME", "GETFFIELD x ; x^1 == x"}},
      {new IntConst(2), new VarLvalue(x), {"GETFRAME", "GETFFIELD x", "DUP", "FMUL ; x^2 == x * x"}},
      {new IntConst(3), new VarLvalue(x),
       {"GETFRAME", "GETFFIELD x", "BIPUSH 3", "INVOKEBUILTIN _floatExpPosInt"}},
      {new IntConst(-1), new VarLvalue(x), {"GETFRAME", "GETFFIELD x", "LDICONST_M1", "INVOKEBUILTIN _floatExpInt"}},
      {new VarLvalue(n), new VarLvalue(x),
       {"GETFRAME", "GETFFIELD x", "GETFRAME", "GETIFIELD n", "INVOKEBUILTIN _floatExpInt"}},
      {new VarLvalue(f), new VarLvalue(n),
       {"GETFRAME", "GETIFIELD n", "I2F", "GETFRAME", "GETFFIELD f", "INVOKEBUILTIN _floatExpFloat"}},
      {new IntConst(3), new IntConst(2), {"LDFC2 2", "BIPUSH 3", "INVOKEBUILTIN _floatExpPosInt"}},
  };
  for (const Case& c : cases) {
    CodeStream code;
    ExpExpr power(c.base, c.exponent);
    power.gen(code);
    EXPECT_EQ(lines(code), c.expected);
    EXPECT_EQ(power.getType(), mFloat);
  }
}

TEST_F(CodeGenExpression, IntegerConstantsTakeTheShortestLoadAndLargeOnesArePooledOnce) {
  struct Case {
    int32_t value;
    const char* expected;
  };
  // The rows sit on both sides of the limits: 127 fits BIPUSH but 128 needs B2IPUSH, and 32767
  // still fits B2IPUSH while 32768 takes LDIC2. The negative limits are one further out, at -128
  // and -32768.
  const Case cases[] = {
      {0, "LDICONST_0"},        {1, "LDICONST_1"},        {-1, "LDICONST_M1"},       {127, "BIPUSH 127"},
      {-128, "BIPUSH -128"},    {128, "B2IPUSH 128"},     {-129, "B2IPUSH -129"},    {32767, "B2IPUSH 32767"},
      {-32768, "B2IPUSH -32768"}, {32768, "LDIC2 32768"}, {-32769, "LDIC2 -32769"}, {INT32_MIN, "LDIC2 -2147483648"},
  };
  for (const Case& c : cases) {
    CodeStream code;
    IntConst(c.value).gen(code);
    ASSERT_EQ(lines(code).size(), 1u);
    EXPECT_EQ(lines(code)[0], c.expected);
  }
  CodeStream twice;
  IntConst(100000).gen(twice);
  IntConst(100000).gen(twice);
  // Two loads of the same value must share one pool entry, whose use count of 2 covers both
  // instructions.
  std::vector<ConstantPool::Entry*> entries;
  ASSERT_TRUE(twice.getPool().assignIndices(entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->mUseCount, 2u);
}

TEST_F(CodeGenExpression, FloatAndStringConstantsAndConversionsAtCompileTime) {
  VarSymbol* i = local("i", mInteger);
  struct Case {
    ExprNode* value;
    TypeInfo* target;
    Lines expected;
  };
  // Integer constants for a Float target are converted while generating, so 5 gives LDFC2 5
  // without I2F, and a converted 1 or 0 still gets the short LDFCONST form. The other direction is
  // left to run time: 2.5 for an Integer is loaded and then goes through F2I. 4e+07 is only how
  // the listing prints 40000000, which a float holds exactly.
  const Case cases[] = {
      {new FloatConst(-0.0f), mFloat, {"LDFCONST_0"}},
      {new FloatConst(1.0f), mFloat, {"LDFCONST_1"}},
      {new FloatConst(-1.0f), mFloat, {"LDFCONST_M1"}},
      {new FloatConst(2.0f), mFloat, {"LDFC2 2"}},
      {new IntConst(5), mFloat, {"LDFC2 5"}},
      {new IntConst(1), mFloat, {"LDFCONST_1"}},
      {new IntConst(0), mFloat, {"LDFCONST_0"}},
      {new IntConst(1, 1), mFloat, {"LDFCONST_1"}},
      {new IntConst(40000000), mFloat, {"LDFC2 4e+07"}},
      {new StringConst(""), mString, {"LDSC2 \"\""}},
      {new NullConst, mRobot->getType(), {"LDOCONST_NULL"}},
      {new VarLvalue(i), mFloat, {"GETFRAME", "GETIFIELD i", "I2F"}},
      {new VarLvalue(i), mBoolean, {"GETFRAME", "GETIFIELD i", "ISNE"}},
      {new FloatConst(2.5f), mInteger, {"LDFC2 2.5", "F2I"}},
  };
  for (const Case& c : cases) {
    CodeStream code;
    genCoerced(code, c.target, c.value);
    EXPECT_EQ(lines(code), c.expected);
  }
}

TEST_F(CodeGenExpression, CallsPushArgumentsLastFirstThenTheReceiver) {
  VarSymbol* self = local("this", mRobot->getType());
  VarSymbol* a = local("a", mInteger);
  VarSymbol* b = local("b", mInteger);
  VarSymbol* s = local("s", mString);
  UserProcSymbol* turn = method(mRobot, "turn", nullptr, {{"angle", mFloat}, {"times", mInteger}});
  // addFirst puts a new argument in front, so adding a and then b leaves b, a, which is the push
  // order. Only a gets I2F, because it is matched with angle, the Float parameter.
  auto args = new ExprList;
  args->addFirst(new VarLvalue(a));
  args->addFirst(new VarLvalue(b));
  FuncExpr(turn, new VarLvalue(self), args).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"GETFRAME", "GETIFIELD b", "GETFRAME", "GETIFIELD a", "I2F", "GETFRAME",
                                 "GETOFIELD this", "INVOKE turn"}));

  // LEFT(s, 3): the built-in number is the operand, no receiver.
  auto left = new BuiltInProc("left", mString, "si", 1);
  auto leftArgs = new ExprList;
  leftArgs->addFirst(new VarLvalue(s));
  leftArgs->addFirst(new IntConst(3));
  CodeStream builtin;
  FuncExpr(left, nullptr, leftArgs).gen(builtin);
  EXPECT_EQ(lines(builtin), (Lines{"BIPUSH 3", "GETFRAME", "GETSFIELD s", "INVOKEBUILTIN left"}));
  builtin.assignOffsets();
  std::ostringstream bytes;
  ChuffOStream out(bytes);
  ASSERT_TRUE(builtin.instructions().back()->VMF(out));
  // The length is given because the bytes contain a zero, where a string built from the pointer
  // alone would end.
  EXPECT_EQ(bytes.str(), std::string("\xAB\x01\x00", 3));
}

TEST_F(CodeGenExpression, NewMakesTheObjectAndCallsItsInitOnACopy) {
  ClassSymbol* tank = makeClass("Tank");
  UserProcSymbol* init = method(tank, "init", nullptr, {{"speed", mInteger}, {"name", mString}});
  VarSymbol* a = local("a", mInteger);
  VarSymbol* b = local("b", mString);
  CodeStream bare;
  NewExpr(tank, nullptr).gen(bare);
  EXPECT_EQ(lines(bare), (Lines{"B2CPUSH Tank", "NEWOBJ"}));

  CodeStream none;
  // The DupExpr is the receiver of init: depth 0 copies the object on top with a plain DUP. The
  // call uses the copy, and the original stays as the value of the NEW.
  NewExpr(tank, new FuncExpr(init, new DupExpr(tank->getType(), 0), nullptr)).gen(none);
  EXPECT_EQ(lines(none), (Lines{"B2CPUSH Tank", "NEWOBJ", "DUP", "INVOKE init"}));

  auto args = new ExprList;
  args->addFirst(new VarLvalue(a));
  args->addFirst(new VarLvalue(b));
  // The depth must equal the number of arguments, since these lie above the object by the time the
  // receiver is pushed. With b and a on top, RDUP 2 reaches past both to the object.
  NewExpr(tank, new FuncExpr(init, new DupExpr(tank->getType(), 2), args)).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"B2CPUSH Tank", "NEWOBJ", "GETFRAME", "GETSFIELD b", "GETFRAME", "GETIFIELD a",
                                 "RDUP 2", "INVOKE init"}));

  CodeStream array;
  // The size is coerced to Integer, hence the F2I after 2.5. The element type picks the
  // instruction: Boolean elements use NEWIARRAY, handler elements NEWOARRAY.
  NewArrayExpr(mBoolean, new FloatConst(2.5f)).gen(array);
  NewArrayExpr(TypeList::getHandler(), new IntConst(4)).gen(array);
  EXPECT_EQ(lines(array), (Lines{"LDFC2 2.5", "F2I", "NEWIARRAY", "BIPUSH 4", "NEWOARRAY"}));
}

TEST_F(CodeGenExpression, SuperCallsTheBaseClassesMethodAndHandlersBindMethods) {
  ClassSymbol* tank = makeClass("Tank", mRobot);
  UserProcSymbol* go = method(mRobot, "go", nullptr);
  VarSymbol* self = local("this", tank->getType());
  // A super call pushes the class Robot after the receiver, and INVOKESTATIC takes the place of
  // INVOKE. The object itself is still loaded from this, whose type is Tank.
  FuncExpr(go, new SuperExpr(mRobot->getType(), self), nullptr).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"GETFRAME", "GETOFIELD this", "B2CPUSH Robot", "INVOKESTATIC go ; super.method"}));

  CodeStream handlers;
  HandlerExpr(new VarLvalue(self), go).gen(handlers);
  HandlerExpr(new SuperExpr(mRobot->getType(), self), go).gen(handlers);
  EXPECT_EQ(lines(handlers), (Lines{"GETFRAME", "GETOFIELD this", "BUILDHANDLER go ; construct HANDLER value",
                                    "GETFRAME", "GETOFIELD this",
                                    "BUILDSUPERHANDLER go ; construct super.handler value"}));

  // In an Init prologue the object is on the stack already.
  CodeStream prologue;
  FuncExpr(go, new SuperExpr(mRobot->getType(), new ParamExpr(tank->getType())), nullptr).gen(prologue);
  EXPECT_EQ(lines(prologue), (Lines{"B2CPUSH Robot", "INVOKESTATIC go ; super.method"}));

  // Integer is not a class type, so the assertion fires and not even the class push is generated.
  qvtest::AssertRecorder asserts;
  CodeStream wrong;
  FuncExpr(go, new SuperExpr(mInteger, new ParamExpr(mInteger)), nullptr).gen(wrong);
  EXPECT_TRUE(asserts.fired("supertype"));
  EXPECT_TRUE(lines(wrong).empty());
}

TEST_F(CodeGenExpression, PlacesAreReachedThroughTheFrameTheObjectOrTheElementReference) {
  VarSymbol* items = local("items", TypeList::getArray());
  VarSymbol* i = local("i", mInteger);
  VarSymbol* other = local("other", mRobot->getType());
  // Made by hand because local would put it in the frame: a data member belongs in Robot's table
  // with Robot as its parent, and DotLvalue reaches it through an object.
  auto speed = new VarSymbol("speed", mFloat, 8);
  mRobot->getMembers()->add(speed);
  speed->setParent(mRobot);

  // An element is written through a reference: value, index and array are pushed in that order,
  // LDRENTRY turns index and array into a reference, and SETFREF stores the 3, already a Float,
  // through it.
  SetNode(new SubscriptLvalue(mFloat, new VarLvalue(items), new VarLvalue(i)), new IntConst(3)).gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"// SET", "LDFC2 3", "GETFRAME", "GETIFIELD i", "GETFRAME", "GETOFIELD items",
                                 "LDRENTRY", "SETFREF"}));
  CodeStream read;
  // gen leaves the value of a place and genl a reference to it, so the same other.speed ends in
  // GETFFIELD the first time and in LDRFIELD the second.
  SubscriptLvalue(mFloat, new VarLvalue(items), new IntConst(0)).gen(read);
  DotLvalue(new VarLvalue(other), speed).gen(read);
  DotLvalue(new VarLvalue(other), speed).genl(read);
  VarLvalue(i).genl(read);
  HboundExpr(new VarLvalue(items)).gen(read);
  EXPECT_EQ(lines(read), (Lines{"LDICONST_0", "GETFRAME", "GETOFIELD items", "LDRENTRY", "GETFREF", "GETFRAME",
                                "GETOFIELD other", "GETFFIELD speed", "GETFRAME", "GETOFIELD other", "LDRFIELD speed",
                                "GETFRAME", "LDRFIELD i", "GETFRAME", "GETOFIELD items", "ARRAYLENGTH ; hbound()"}));
  CodeStream store;
  SetNode(new DotLvalue(new VarLvalue(other), speed), new VarLvalue(i)).gen(store);
  EXPECT_EQ(lines(store), (Lines{"// SET", "GETFRAME", "GETIFIELD i", "I2F", "GETFRAME", "GETOFIELD other",
                                 "SETFFIELD speed"}));
}

TEST_F(CodeGenExpression, ConcatenationBuildsOneStringOfTheTotalLength) {
  // Strings are pushed last first, with the running total kept on top. If s1, s2 and s3 have
  // lengths 2, 3 and 4, the total starts at 4, becomes 7 and then 9, and NEWSTRING makes one
  // destination of that size. s1 then lies directly below it, so the SWAP and APPENDSTRING pairs
  // take the strings in reading order. RDUP 1 copies a string before STRINGLENGTH, so that
  // measuring does not use it up.
  auto concat = new ConcatExpr;
  for (const char* name : {"s1", "s2", "s3"}) concat->add(var(name, mString));
  concat->gen(mCode);
  EXPECT_EQ(lines(mCode), (Lines{"GETFRAME",
                                 "GETSFIELD s3",
                                 "DUP ; string string",
                                 "STRINGLENGTH ; string total",
                                 "GETFRAME",
                                 "GETSFIELD s2 ; rest of strings... total string",
                                 "SWAP ; rest of strings... string total",
                                 "RDUP 1 ; strings... string total string",
                                 "STRINGLENGTH ; strings... string total strlen",
                                 "IADD ; strings... string newtotal",
                                 "GETFRAME",
                                 "GETSFIELD s1 ; rest of strings... total string",
                                 "SWAP ; rest of strings... string total",
                                 "RDUP 1 ; strings... string total string",
                                 "STRINGLENGTH ; strings... string total strlen",
                                 "IADD ; strings... string newtotal",
                                 "NEWSTRING ; strings... dest",
                                 "SWAP ; strings... dest string",
                                 "APPENDSTRING ; strings... newdest",
                                 "SWAP ; strings... dest string",
                                 "APPENDSTRING ; strings... newdest",
                                 "SWAP ; strings... dest string",
                                 "APPENDSTRING ; strings... newdest"}));
}
