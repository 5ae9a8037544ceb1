/*
 * Checks which virtual machine instructions the type objects append to a CodeStream. The operation
 * under test runs against a fresh stream while an AssertRecorder watches, and its output is
 * reduced to one string that tables can compare: the instructions, or the word "assert" when the
 * type reports the operation as not allowed. The tables cover the basic operations per type, calls
 * through procedure types, and conversions between types. One conversion both reports and emits,
 * so it is checked by hand.
 */
#include "CodeGenTestSupport.h"

#include "language/ProcType.h"
#include "language/TypeInfo.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <functional>

using qvtest::Lines;

namespace {

class TypeEmission : public qvtest::CodeGenTest {
protected:
  // What the operation appends, or "assert" when it reports instead.
  std::string emitted(const std::function<void(CodeStream&)>& operation) {
    // The recorder must exist before the operation runs, or a report would be missed. It lives for
    // this call only, so one table cell cannot affect the next.
    qvtest::AssertRecorder asserts;
    CodeStream code;
    operation(code);
    Lines out = lines(code);
    if (asserts.count() > 0) {
      // A refused operation must leave the stream untouched; half-emitted code fails the test even
      // though the report itself was expected.
      EXPECT_TRUE(out.empty());
      return "assert";
    }
    std::string joined;
    // Instructions are joined with one blank, so a cell such as "SWAP STRCMP" means two
    // instructions in that order.
    for (const std::string& line : out) joined += (joined.empty() ? "" : " ") + line;
    return joined;
  }
};

}  // namespace

TEST_F(TypeEmission, EachTypeEmitsItsOwnInstructions) {
  TypeInfo* handler = TypeList::getHandler();
  TypeInfo* null = TypeList::getNull();
  TypeInfo* array = TypeList::getArray();
  TypeInfo* object = mRobot->getType();
  VarSymbol* field = local("v", mInteger);
  OpLabel target("T");
  struct Case {
    const char* operation;
    std::function<void(TypeInfo*, CodeStream&)> run;
    std::vector<const char*> expected;  // Integer Boolean Float String Handler Null Array class
  };
  // Boolean shares Integer's instructions for comparing, storing, loading and arrays, but refuses
  // arithmetic. Handlers are stored like objects yet have their own comparison. An empty string in
  // a cell would mean that the operation is allowed and emits nothing, which differs from
  // "assert".
  const Case cases[] = {
      {"compare", [](TypeInfo* t, CodeStream& c) { t->emitCompare(c); },
       {"ICMP", "ICMP", "FCMP", "SWAP STRCMP", "HCMP", "OCMP", "assert", "OCMP"}},
      {"store ref", [](TypeInfo* t, CodeStream& c) { t->emitStoreRef(c); },
       {"SETIREF", "SETIREF", "SETFREF", "SETSREF", "SETOREF", "SETOREF", "SETOREF", "SETOREF"}},
      {"load ref", [](TypeInfo* t, CodeStream& c) { t->emitLoadRef(c); },
       {"GETIREF", "GETIREF", "GETFREF", "GETSREF", "GETOREF", "GETOREF", "GETOREF", "GETOREF"}},
      {"store field", [&](TypeInfo* t, CodeStream& c) { t->emitStoreField(c, field); },
       {"SETIFIELD v", "SETIFIELD v", "SETFFIELD v", "SETSFIELD v", "SETOFIELD v", "SETOFIELD v", "SETOFIELD v",
        "SETOFIELD v"}},
      {"load field", [&](TypeInfo* t, CodeStream& c) { t->emitLoadField(c, field); },
       {"GETIFIELD v", "GETIFIELD v", "GETFFIELD v", "GETSFIELD v", "GETOFIELD v", "GETOFIELD v", "GETOFIELD v",
        "GETOFIELD v"}},
      {"add", [](TypeInfo* t, CodeStream& c) { t->emitAdd(c); },
       {"IADD", "assert", "FADD", "assert", "assert", "assert", "assert", "assert"}},
      {"subtract", [](TypeInfo* t, CodeStream& c) { t->emitSubtract(c); },
       {"ISUB", "assert", "FSUB", "assert", "assert", "assert", "assert", "assert"}},
      {"multiply", [](TypeInfo* t, CodeStream& c) { t->emitMultiply(c); },
       {"IMUL", "assert", "FMUL", "assert", "assert", "assert", "assert", "assert"}},
      {"divide", [](TypeInfo* t, CodeStream& c) { t->emitDivide(c); },
       {"IDIV", "assert", "FDIV", "assert", "assert", "assert", "assert", "assert"}},
      {"exponent", [](TypeInfo* t, CodeStream& c) { t->emitExponent(c); },
       {"INVOKEBUILTIN _floatExpInt", "assert", "INVOKEBUILTIN _floatExpFloat", "assert", "assert", "assert", "assert",
        "assert"}},
      {"negate", [](TypeInfo* t, CodeStream& c) { t->emitNegate(c); },
       {"INEG", "assert", "FNEG", "assert", "assert", "assert", "assert", "assert"}},
      {"push one", [](TypeInfo* t, CodeStream& c) { t->emitPushOne(c); },
       {"LDICONST_1", "assert", "LDFCONST_1", "assert", "assert", "assert", "assert", "assert"}},
      {"not", [](TypeInfo* t, CodeStream& c) { t->emitNot(c); },
       {"INOT", "ISEQ", "assert", "assert", "assert", "assert", "assert", "assert"}},
      {"new array", [](TypeInfo* t, CodeStream& c) { t->emitNewArray(c); },
       {"NEWIARRAY", "NEWIARRAY", "NEWFARRAY", "NEWSARRAY", "NEWOARRAY", "assert", "assert", "NEWOARRAY"}},
      {"branch", [&](TypeInfo* t, CodeStream& c) { t->emitBranch(c, true, &target, nullptr); },
       {"IFNE T", "IFNE T", "assert", "assert", "assert", "assert", "assert", "assert"}},
  };
  // This order must match the columns of the expected lists, which are paired by index. A new type
  // needs an entry here, a cell in every row and a larger loop bound, since the vector access is
  // not range checked.
  TypeInfo* const types[] = {mInteger, mBoolean, mFloat, mString, handler, null, array, object};
  for (const Case& c : cases) {
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(emitted([&](CodeStream& code) { c.run(types[i], code); }), c.expected[i])
          << c.operation << " of " << types[i]->getName();
    }
  }
}

// The procedure types are never made by the compiler: these fill in the
// operations that must not be asked of them, so the calls can be seen.
template <class Kind>
struct CallableProcType : Kind {
  // Both procedure types leave operations open, so they cannot be instantiated directly. Deriving
  // from the template parameter lets one helper complete either of them.
  CallableProcType() : Kind("proc") {}
  const char* getTypeCode() const override { return ""; }
  TypeInfo* arithmeticType(TypeInfo*) override { return nullptr; }
};

TEST_F(TypeEmission, AProcedureTypeCallsUserProceduresWithInvokeAndBuiltInsWithInvokeBuiltin) {
  UserProcSymbol* drive = method(mRobot, "drive", nullptr);
  CallableProcType<UserProcType> user;
  CallableProcType<BuiltinProcType> builtin;
  struct Case {
    ProcType* type;
    const char* expected;
    bool isUser;
  };
  // Both rows call the same user procedure symbol, which shows that the type object picks the
  // instruction and not the symbol.
  const Case cases[] = {{&user, "INVOKE drive", true}, {&builtin, "INVOKEBUILTIN drive", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(emitted([&](CodeStream& code) { c.type->emitCall(code, drive); }), c.expected);
    EXPECT_EQ(c.type->isUserProc(), c.isUser) << c.expected;
    EXPECT_EQ(c.type->getVmType(), 0) << c.expected;
  }
}

TEST_F(TypeEmission, ConversionsFollowTheCoercionMatrix) {
  ClassSymbol* tank = makeClass("Tank", mRobot);
  ClassSymbol* radar = makeClass("Radar");
  TypeInfo* robot = mRobot->getType();
  struct Case {
    TypeInfo* target;
    TypeInfo* source;
    const char* expected;
  };
  // An empty result means the value is accepted as it stands: an Integer as a String, Null as an
  // object, or a Tank where its base class Robot is wanted. The opposite direction, Robot to Tank,
  // needs a DOWNCAST naming the target. A null source is accepted by Integer but reported by a
  // class.
  const Case cases[] = {
      {mInteger, mFloat, "F2I"},          {mInteger, mBoolean, ""},          {mInteger, nullptr, ""},
      {mBoolean, mInteger, "ISNE"},       {mBoolean, mFloat, "assert"},      {mBoolean, mBoolean, ""},
      {mFloat, mInteger, "I2F"},          {mFloat, mBoolean, "I2F"},         {mFloat, mFloat, ""},
      {mString, mInteger, ""},            {robot, TypeList::getNull(), ""},  {robot, tank->getType(), ""},
      {tank->getType(), robot, "DOWNCAST Tank"}, {robot, mInteger, "assert"}, {robot, nullptr, "assert"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(emitted([&](CodeStream& code) { c.target->emitCoerce(code, c.source); }), c.expected)
        << c.target->getName() << " from " << (c.source ? c.source->getName() : "none");
  }
  // An unrelated class is reported and still cast, so the code is complete.
  qvtest::AssertRecorder asserts;
  // The emitted helper cannot be used here, because it requires an empty stream whenever something
  // is reported, and this conversion does both.
  CodeStream code;
  robot->emitCoerce(code, radar->getType());
  EXPECT_TRUE(asserts.fired("Can't coerce value of type Radar to Robot (see log)"));
  EXPECT_EQ(lines(code), (Lines{"DOWNCAST Robot"}));
  // Clearing drops the first report, so the next check can be satisfied only by the Boolean
  // conversion. The stream is not cleared and still holds the DOWNCAST, but it is not read again.
  asserts.clear();
  mBoolean->emitCoerce(code, mFloat);
  EXPECT_TRUE(asserts.fired("NULL == \"Can't coerce float to boolean!\""));
}
