/*
 * Runs small opcode chains through the template interpreter and checks the text, error messages
 * and traces they produce. A test builds its chain node by node with a TemplateCodeBuilder, then
 * passes it to the fixture's evaluate or failure, or calls run directly when it needs more
 * control. Values travel on the interpreter's stack, and results are read back either as text
 * written by GEN or from a variable the chain assigned. The output, error and trace streams belong
 * to the fixture and collect text from several runs, so they are emptied between runs whose text
 * is compared exactly. Expected strings spell out template names, line numbers and node addresses,
 * so a change of wording or column layout in the interpreter shows up here.
 */
#include "TemplateTest.h"

#include "template/ArgumentBinding.h"
#include "template/ListBuilder.h"
#include "template/OpcodeDump.h"
#include "template/ValuePrinter.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>

using kint::Object;
using kint::Op;
using kint::Ref;
using qvtest::TemplateCodeBuilder;

namespace {

// Shows structure that GEN output hides: tags, parentheses and quotes. The text ab12 comes back as
// "ab12" with its quotes, while GEN would write the bare characters.
std::string printValueText(Object* value) {
  std::ostringstream out;
  kint::printValue(value, out);
  return out.str();
}

// Shared harness for the opcode tests. evaluate suits chains that must succeed and failure suits
// chains that must stop; both check the status returned by run, 0 or -1, so callers need only
// compare the text.
class InterpreterTest : public qvtest::TemplateTest {
protected:
  // Runs the code the callback builds, followed by GEN of whatever it left
  // on top, and returns what was written.
  std::string evaluate(const std::function<void(TemplateCodeBuilder&)>& build) {
    TemplateCodeBuilder code(&mMain);
    build(code);
    // The value to be checked must be on top when the callback's code ends. A chain that leaves
    // nil there adds nothing to the output, so nil and an empty text look the same to callers.
    code.op(Op::GEN);
    // Tests call evaluate many times; without this, text from earlier runs would come before the
    // new result.
    mOut.str("");
    EXPECT_EQ(run(code), 0) << err();
    return out();
  }
  // Runs code that must fail; returns the error text.
  std::string failure(TemplateCodeBuilder& code) {
    // Several failures can be checked in one test, so the previous message is dropped before the
    // comparison with the full text.
    mErr.str("");
    EXPECT_EQ(run(code), -1);
    return err();
  }


  // Source position for the chains built here. Its name is what the expected tracebacks and trace
  // lines show as main.mac.
  qvtest::FakeTemplateFile mMain{"main.mac", ""};
};

// Results keep the low 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division truncates toward
// zero and the remainder takes the sign of the dividend, so -7 / 2 gives -3 and -7 modulo 2 gives
// -1. INT_MIN / -1 has no 32-bit result and is undefined for plain C++ ints, yet the interpreter
// must yield INT_MIN, with remainder 0.
TEST_F(InterpreterTest, ArithmeticWrapsAroundIn32Bits) {
  struct Case {
    Op op;
    int32_t a;
    int32_t b;
    const char* expected;
  } cases[] = {
      {Op::ADD, 2, 3, "5"},
      {Op::ADD, INT_MAX, 1, "-2147483648"},
      {Op::SUBTRACT, INT_MIN, 1, "2147483647"},
      {Op::MULTIPLY, 65536, 65536, "0"},
      {Op::MULTIPLY, -3, 7, "-21"},
      {Op::DIVIDE, -7, 2, "-3"},
      {Op::DIVIDE, 7, -2, "-3"},
      {Op::MODULO, -7, 2, "-1"},
      {Op::MODULO, 7, -2, "1"},
      {Op::DIVIDE, INT_MIN, -1, "-2147483648"},
      {Op::MODULO, INT_MIN, -1, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evaluate([&](TemplateCodeBuilder& code) { code.pushInt(c.a).pushInt(c.b).op(c.op); }), c.expected)
        << kint::opcode(c.op).mName << " " << c.a << " " << c.b;
  }
  // Negating INT_MIN wraps as well: 2147483648 does not fit, so the value comes back unchanged.
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& code) { code.pushInt(INT_MIN).op(Op::NEGATE); }), "-2147483648");
  // Operands are converted first: the text "12" counts as 12 and nil as 0.
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& code) { code.pushText("12").pushNil().op(Op::ADD); }), "12");
}

TEST_F(InterpreterTest, DivisionByZeroEndsTheRunWithATraceback) {
  for (Op op : {Op::DIVIDE, Op::MODULO}) {
    TemplateCodeBuilder code(&mMain);
    // The line set by at(3) is stamped on the nodes that follow and must reappear in the
    // traceback.
    code.at(3).pushInt(1).pushInt(0).op(op).op(Op::GEN);
    std::string expected = op == Op::DIVIDE ? "attempted division by zero" : "attempted modulus by zero";
    EXPECT_EQ(failure(code), "kINTrOVASH execute error: " + expected +
                                 "\n    in template \"main.mac\" at line 3\n"
                                 "kINTrOVASH error:  Code generation aborted.\n");
  }
  TemplateCodeBuilder code(&mMain);
  code.pushText("x1").pushInt(1).op(Op::ADD);
  EXPECT_EQ(failure(code),
            "kINTrOVASH execute error:  attempting to convert string \"x1\" to integer\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
}

TEST_F(InterpreterTest, ListConstruction) {
  // Stores the top of the stack in a variable and prints that, because GEN would lose the tags and
  // the list structure that these cases are about.
  auto printedTop = [&](const std::function<void(TemplateCodeBuilder&)>& build) {
    Object* result = keep(kint::makeSymbol("result", kint::SymbolVariable));
    TemplateCodeBuilder code(&mMain);
    build(code);
    code.with(Op::POP_ASN_VAR, result);
    EXPECT_EQ(run(code), 0) << err();
    std::ostringstream printed;
    kint::printValue(kint::dereference(result), printed);
    return printed.str();
  };
  Object* tagA = text("a");
  Object* oneTwo = list({{nullptr, integer(1)}, {"b", integer(2)}});
  // CONS onto something that is not a list still builds one: 2 becomes the second element. A null
  // operand means the new element has no tag.
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushInt(1).pushInt(2).with(Op::CONS, nullptr); }), "(1, 2)");
  // RCONS expects the list below the new value, CONS the list on top. Both put the new element
  // first, which is why this case and the next share one expected text.
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.push(oneTwo).pushInt(0).with(Op::RCONS, tagA); }),
            "(a => 0, 1, b => 2)");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushInt(0).push(oneTwo).with(Op::CONS, tagA); }),
            "(a => 0, 1, b => 2)");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushInt(7).with(Op::MAKE_LIST, tagA); }), "(a => 7)");
  // The same list object is given as both operands, so joining by relinking its own elements would
  // damage it or make a cycle. The check of oneTwo at the end of the test depends on this too.
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.push(oneTwo).push(oneTwo).op(Op::CAT_LIST); }),
            "(1, b => 2, 1, b => 2)");
  // Nil adds no element, and the other operand stays a plain 4 rather than becoming a list of one.
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushNil().pushInt(4).op(Op::CAT_LIST); }), "4");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.push(oneTwo).pushInt(3).op(Op::CAT_LIST); }),
            "(1, b => 2, 3)");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.push(oneTwo).op(Op::REVERSE); }), "(b => 2, 1)");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushInt(5).op(Op::REVERSE); }), "5");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushInt(1).pushText("z").op(Op::RANGE); }), "1 .. \"z\"");
  EXPECT_EQ(printedTop([&](TemplateCodeBuilder& c) { c.pushText("ab").pushInt(12).op(Op::CAT_STRING); }),
            "\"ab12\"");
  EXPECT_EQ(printValueText(oneTwo), "(1, b => 2)");  // the operands were not changed
}

// Text results are normally built anew, as with "ab12" above, but an empty or nil side must hand
// back the other object untouched. Here the empty side is first on the left, then on the right.
TEST_F(InterpreterTest, ConcatenatingWithAnEmptyTextGivesTheOtherValueItself) {
  Object* five = integer(5);
  Object* empty = text("");
  Object* result = keep(kint::makeSymbol("result", kint::SymbolVariable));
  TemplateCodeBuilder code(&mMain);
  code.push(empty).push(five).op(Op::CAT_STRING).with(Op::POP_ASN_VAR, result);
  code.push(five).pushNil().op(Op::CAT_STRING).op(Op::GEN);
  EXPECT_EQ(run(code), 0);
  // Compares pointers, not contents: a fresh text "5" would print the same but fail here.
  EXPECT_EQ(kint::dereference(result), five);
  EXPECT_EQ(out(), "5");
}

// Subscripts count from 1, and an index outside the list gives nil, not an error. A range answers
// 1 and 2 with its bounds, so index 2 of 4 .. 9 is 9, and a plain text acts as a list of one.
TEST_F(InterpreterTest, SubscriptsAndTagSearches) {
  Object* three = list({{nullptr, text("x")}, {"ABC", text("y")}, {"two words", text("z")}});
  Object* range = keep(kint::makeRange(integer(4), integer(9)));
  struct Case {
    Object* value;
    int32_t index;
    const char* expected;
  } subscripts[] = {{three, 1, "x"}, {three, 3, "z"},        {three, 4, ""},    {three, 0, ""},
                    {range, 2, "9"}, {text("xyz"), 1, "xyz"}, {text("xyz"), 2, ""}, {nullptr, 1, ""}};
  for (const Case& c : subscripts) {
    EXPECT_EQ(evaluate([&](TemplateCodeBuilder& code) { code.push(c.value).pushInt(c.index).op(Op::SUBSCRIPT); }),
              c.expected)
        << c.index;
  }
  // List tags match without regard to case and with trailing blanks ignored, so "abc" finds ABC
  // and "two words  " finds its element. The range names lo and hi must match exactly: "LO" finds
  // nothing.
  struct Search {
    Object* value;
    const char* tag;
    const char* expected;
  } searches[] = {{three, "abc", "y"}, {three, "two words  ", "z"}, {three, "none", ""},
                  {range, "lo", "4"},  {range, "hi", "9"},          {range, "LO", ""},
                  {nullptr, "lo", ""}, {integer(3), "lo", ""}};
  for (const Search& s : searches) {
    EXPECT_EQ(evaluate([&](TemplateCodeBuilder& code) { code.push(s.value).with(Op::TAG_SEARCH, text(s.tag)); }),
              s.expected)
        << s.tag;
  }
  TemplateCodeBuilder code(&mMain);
  // A tag given as a number is refused rather than converted to text.
  code.push(three).with(Op::TAG_SEARCH, integer(1));
  EXPECT_EQ(failure(code),
            "kINTrOVASH execute error: TAG_SEARCH does not contain a string, but 1\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
}

TEST_F(InterpreterTest, ComparisonOpcodes) {
  Object* numbers = list({{nullptr, integer(1)}, {nullptr, integer(2)}});
  // One string holds six outcomes per pair. For 1 and 2, ".111.." reads: not EQ, then NE, LT and
  // LE hold, and GT and GE do not. A text and a list have no order, so only NE holds. The list (1,
  // 2) counts as equal to 2, which it contains, so EQ, LE and GE hold. "Ab" sorts before "ab", and
  // nil sorts before 0 without being equal to it.
  struct Case {
    Object* a;
    Object* b;
    const char* results;  // EQ NE LT LE GT GE, "1" or "." for nil
  } cases[] = {
      {integer(1), integer(2), ".111.."},   {text("b"), text("a"), ".1..11"},
      {text("x"), numbers, ".1...."},       {numbers, integer(2), "1..1.1"},
      {text("Ab"), text("ab"), ".111.."},   {nullptr, integer(0), ".111.."},
  };
  const Op ops[] = {Op::TEST_EQ, Op::TEST_NE, Op::TEST_LT, Op::TEST_LE, Op::TEST_GT, Op::TEST_GE};
  for (const Case& c : cases) {
    std::string results;
    for (Op op : ops) {
      std::string r = evaluate([&](TemplateCodeBuilder& code) { code.push(c.a).push(c.b).op(op); });
      // False is nil and writes nothing, so a dot keeps the columns lined up with ops.
      results += r.empty() ? "." : r;
    }
    EXPECT_EQ(results, c.results) << printValueText(c.a) << " vs " << printValueText(c.b);
  }
  Object* variable = keep(kint::makeSymbol("v", kint::SymbolVariable));
  kint::assignVariable(variable, text("Yes"));
  // TEST_VAR_EQ respects case, so "yes" differs from the variable's "Yes"; MATCH_VAR_EQ in the
  // next check ignores it.
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.pushText("yes").with(Op::TEST_VAR_EQ, variable); }), "");
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.pushText("yes").with(Op::MATCH_VAR_EQ, variable); }), "1");
  // An empty text is false for NOT, while a list with elements is true.
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.pushText("").op(Op::NOT); }), "1");
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.push(numbers).op(Op::NOT); }), "");
}

TEST_F(InterpreterTest, AndOrLeaveTheDecidingValue) {
  auto shortCircuit = [&](Op op, Object* a, Object* b) {
    // The second operand is pushed only if the jump is not taken. The result is the operand
    // itself, not a truth value: 3 or 7 gives 3, and 1 and 7 gives 7.
    return evaluate([&](TemplateCodeBuilder& code) { code.push(a).jump(op, "end").push(b).label("end"); });
  };
  EXPECT_EQ(shortCircuit(Op::BREAK_AND, integer(0), integer(7)), "0");
  EXPECT_EQ(shortCircuit(Op::BREAK_AND, integer(1), integer(7)), "7");
  EXPECT_EQ(shortCircuit(Op::BREAK_OR, integer(0), integer(7)), "7");
  EXPECT_EQ(shortCircuit(Op::BREAK_OR, integer(3), integer(7)), "3");
}

TEST_F(InterpreterTest, VariableUpdates) {
  Object* v = keep(kint::makeSymbol("v", kint::SymbolVariable));
  // Returns the value left on the stack and the variable's new value, joined by a slash. LOOK_INC
  // gives "5/6" because it leaves the old value, INCREMENT gives "6/6" because it leaves the new
  // one.
  auto withFive = [&](Op op) {
    // Resets the variable, since the previous opcode may have changed it.
    kint::assignVariable(v, integer(5));
    std::string pushed = evaluate([&](TemplateCodeBuilder& code) { code.push(v).op(op); });
    return pushed + "/" + printValueText(kint::dereference(v));
  };
  EXPECT_EQ(withFive(Op::LOOK_INC), "5/6");
  EXPECT_EQ(withFive(Op::LOOK_DEC), "5/4");
  EXPECT_EQ(withFive(Op::INCREMENT), "6/6");
  EXPECT_EQ(withFive(Op::DECREMENT), "4/4");
  EXPECT_EQ(withFive(Op::DEREFERENCE), "5/5");
  // The next two checks run in sequence on this value: INC_VAR wraps INT_MAX to INT_MIN, then two
  // DEC_VARs wrap back to INT_MAX and step down to 2147483646.
  kint::assignVariable(v, integer(INT_MAX));
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.with(Op::INC_VAR, v).push(v); }), "-2147483648");
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.with(Op::DEC_VAR, v).with(Op::DEC_VAR, v).push(v); }),
            "2147483646");
  // ASSIGN_ leaves the assigned value for GEN. POP_ASSIGN and POP_ASN_VAR leave none, so the
  // checks after this one push v again to read it.
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.push(v).pushInt(8).op(Op::ASSIGN_); }), "8");
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.push(v).pushInt(9).op(Op::POP_ASSIGN).push(v); }), "9");
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.pushInt(3).with(Op::POP_ASN_VAR, v).push(v); }), "3");
  // A target that is not a variable is tolerated by ASSIGN_, which still leaves the value 1. The
  // opcodes below, which name the variable in their operand, refuse it.
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.pushInt(4).pushInt(1).op(Op::ASSIGN_); }), "1");

  struct Bad {
    Op op;
    const char* message;
  } bad[] = {{Op::INC_VAR, "INC_VAR not operating on a variable, but 2"},
             {Op::DEC_VAR, "DEC_VAR not operating on a variable, but 2"},
             {Op::POP_ASN_VAR, "operand of POP_ASN_VAR not a variable, but 2"}};
  for (const Bad& b : bad) {
    TemplateCodeBuilder code(&mMain);
    // The pushed 1 gives POP_ASN_VAR a value to take, so an empty stack cannot be the cause of the
    // failure.
    code.pushInt(1).with(b.op, integer(2));
    EXPECT_EQ(failure(code), std::string("kINTrOVASH execute error: ") + b.message +
                                 "\n    in template \"main.mac\" at line 1\n"
                                 "kINTrOVASH error:  Code generation aborted.\n");
  }
}

TEST_F(InterpreterTest, StackShuffles) {
  // Two GENs run, this one and the one evaluate appends, so the output lists the stack from the
  // top down. After SWAP the 1 is on top, hence "12".
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.pushInt(1).pushInt(2).op(Op::SWAP).op(Op::GEN); }), "12");
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.pushInt(1).op(Op::DUPLICATE).op(Op::GEN); }), "11");
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.pushInt(1).pushInt(2).op(Op::DISCARD); }), "1");
}

TEST_F(InterpreterTest, JumpsAndReturns) {
  // Counts down from 3: a backward GOTO and a forward JUMP_FALSE.
  Object* n = keep(kint::makeSymbol("n", kint::SymbolVariable));
  kint::assignVariable(n, integer(3));
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) {
              // The loop writes 3, 2 and 1; at 0 the value counts as false and control leaves for
              // "done" before another gen.
              c.label("top").push(n).jump(Op::JUMP_FALSE, "done").gen(n).with(Op::DEC_VAR, n).jump(Op::GOTO, "top");
              c.label("done").pushText("!");
            }),
            "321!");
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) {
              // Any text skipped wrongly or shown wrongly would change the result: "x" is true and
              // nil satisfies JUMP_NIL, so both "not shown" pieces must be passed over.
              c.pushText("x").jump(Op::JUMP_TRUE, "skip").genText("not shown").label("skip").pushNil();
              c.jump(Op::JUMP_NIL, "nil").genText("not shown").label("nil").pushText("ok");
            }),
            "ok");
  // The GEN that evaluate appends is not reached either.
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.genText("a").op(Op::RETURN).genText("b"); }), "a");
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.genText("a").op(Op::TEXIT).genText("b"); }), "a");
  EXPECT_EQ(evaluate([](TemplateCodeBuilder& c) { c.genText("a").op(Op::RETURN_NIL).genText("b"); }), "a");
}

TEST_F(InterpreterTest, GoIndirectContinuesAtTheLabelAVariableHolds) {
  Object* g = keep(kint::makeSymbol("g", kint::SymbolVariable));
  Object* label = keep(kint::makeSymbol("GO-IND val", kint::SymbolLabel));
  TemplateCodeBuilder code(&mMain);
  code.push(label).with(Op::POP_ASN_VAR, g).with(Op::GO_INDIRECT, g).genText("skipped");
  // The label has to point at the place where the next node will be attached. It is therefore set
  // after "skipped" is emitted and before "landed"; moving it would change where GO_INDIRECT
  // lands.
  label->mB.mLabelLink = code.tail();
  code.genText("landed");
  EXPECT_EQ(run(code), 0);
  EXPECT_EQ(out(), "landed");
  TemplateCodeBuilder bad(&mMain);
  bad.pushInt(4).with(Op::POP_ASN_VAR, g).with(Op::GO_INDIRECT, g);
  EXPECT_EQ(failure(bad),
            "kINTrOVASH execute error: GO_INDIRECT target is not a label symbol, but 4\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
}

TEST_F(InterpreterTest, IfListAndIfRangeBranchOnTheKindOnTop) {
  // The subchain writes "sub" and jumps over "main" to the shared end. The tested value stays on
  // the stack, so evaluate's GEN writes it after the branch text: "sub1" for the list (1).
  auto branch = [&](Op op, Object* value) {
    return evaluate([&](TemplateCodeBuilder& code) {
      code.push(value).subchain(op, [](TemplateCodeBuilder& sub) { sub.genText("sub").jump(Op::GOTO, "end"); });
      code.genText("main").label("end");
    });
  };
  Object* numbers = list({{nullptr, integer(1)}});
  Object* range = keep(kint::makeRange(integer(1), integer(2)));
  EXPECT_EQ(branch(Op::IF_LIST, numbers), "sub1");
  // Nil counts as a list, the empty one, and then adds nothing to the output. A range does not
  // count as a list.
  EXPECT_EQ(branch(Op::IF_LIST, nullptr), "sub");
  EXPECT_EQ(branch(Op::IF_LIST, range), "main1 .. 2");
  EXPECT_EQ(branch(Op::IF_RANGE, range), "sub1 .. 2");
  EXPECT_EQ(branch(Op::IF_RANGE, integer(5)), "main5");
}

TEST_F(InterpreterTest, UnknownNodeKindsAreRefused) {
  TemplateCodeBuilder code(&mMain);
  code.pushInt(1);
  // Overwrites a valid node in place, since the builder offers emission of known opcodes. The kind
  // is reported in hexadecimal.
  code.chain()->mKind = static_cast<kint::NodeKind>(0x1E);
  EXPECT_EQ(failure(code),
            "kINTrOVASH execute error: opcode type 1E is not recognized\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  // Puts the real kind back before the builder goes out of scope, so whatever walks the chain
  // later meets a valid node.
  code.chain()->mKind = kint::NodeKind::PUSH;
}

TEST_F(InterpreterTest, ListBuiltinsFindTheirArgumentOnTheStack) {
  Object* values = list({{"t1", integer(1)}, {"t2", integer(2)}});
  auto callOn = [&](const char* name, Object* argument) {
    // MAKE_LIST wraps the argument in an argument list of one untagged element. Without it, t1 and
    // t2 of values would themselves be taken for the arguments.
    return evaluate([&](TemplateCodeBuilder& c) { c.push(argument).with(Op::MAKE_LIST, nullptr).builtin(name); });
  };
  EXPECT_EQ(callOn("first", values), "1");
  EXPECT_EQ(callOn("rest", values), "2");
  EXPECT_EQ(callOn("tag", values), "t1");
  // A value that is not a list is its own first element, with no rest and no tag.
  EXPECT_EQ(callOn("first", integer(9)), "9");
  EXPECT_EQ(callOn("rest", integer(9)), "");
  EXPECT_EQ(callOn("tag", integer(9)), "");
  // An argument with a tag of its own does not fill the parameter "list".
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.push(values).with(Op::MAKE_LIST, text("other")).builtin("first"); }),
            "");
  // A tag equal to the parameter name fills it, just as an untagged argument does.
  EXPECT_EQ(evaluate([&](TemplateCodeBuilder& c) { c.push(values).with(Op::MAKE_LIST, text("list")).builtin("first"); }),
            "1");
}

TEST_F(InterpreterTest, EnterAsksTheTemplateHost) {
  struct Host : kint::TemplateHost {
    void enterTemplate(const char* name) override { entered.push_back(name); }
    Object* currentBreakline() override { return nullptr; }
    void writePosition(std::ostream&) override {}
    std::vector<std::string> entered;
  };
  TemplateCodeBuilder noHost(&mMain);
  // Must run before a host is installed, because the expected error depends on there being none.
  noHost.pushText("other.mac").op(Op::ENTER);
  EXPECT_EQ(failure(noHost),
            "kINTrOVASH execute error: can't ENTER file \"other.mac\"\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  Host host;
  kint::TemplateHost::install(&host);
  TemplateCodeBuilder code(&mMain);
  // The number 12 reaches the host as the text "12": ENTER converts its operand to a name.
  code.pushText("other.mac").op(Op::ENTER).pushInt(12).op(Op::ENTER);
  EXPECT_EQ(run(code), 0);
  EXPECT_EQ(host.entered, (std::vector<std::string>{"other.mac", "12"}));
  TemplateCodeBuilder empty(&mMain);
  // With a host installed, a nil name is still an error and is shown as an empty name.
  empty.pushNil().op(Op::ENTER);
  EXPECT_EQ(failure(empty),
            "kINTrOVASH execute error: can't ENTER file \"\"\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
}

std::string identity(const void* pointer) {
  char text[32];
  // Has to match the address column of the trace exactly: upper-case hexadecimal, padded with
  // blanks on the left to eight places.
  std::snprintf(text, sizeof text, "%8lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
  return text;
}

TEST_F(InterpreterTest, TraceLevelsShowTheStackAndEachNode) {
  TemplateCodeBuilder code(&mMain);
  code.at(7).pushInt(5).op(Op::DISCARD);
  // The addresses are read from the chain itself. Both runs below use the same nodes, so the
  // expected lines can be reused.
  kint::OpcodeNode* push = code.chain();
  kint::OpcodeNode* discard = push->mNext;
  std::string pushLine = "main.mac         7 " + identity(push) + "    PUSH              5\n";
  std::string discardLine = "main.mac         7 " + identity(discard) + "    CALL_BUILTIN      DISCARD\n";
  kint::setTraceLevel(1);
  EXPECT_EQ(run(code), 0);
  EXPECT_EQ(trace(), pushLine + discardLine);
  mTrace.str("");
  // Level 2 adds a line with the top of the stack before each node: empty before PUSH, 5 before
  // DISCARD.
  kint::setTraceLevel(2);
  EXPECT_EQ(run(code), 0);
  EXPECT_EQ(trace(), "===> empty stack\n" + pushLine + "===> 5\n" + discardLine);
}

TEST_F(InterpreterTest, ChainDumpShowsSubchainsAndJumpDestinations) {
  Object* v = keep(kint::makeSymbol("v", kint::SymbolVariable));
  kint::assignVariable(v, integer(3));
  TemplateCodeBuilder code(&mMain);
  code.with(Op::PUSH, v);
  code.subchain(Op::IF_LIST, [](TemplateCodeBuilder& sub) { sub.jump(Op::GOTO, "end"); });
  code.op(Op::DISCARD).label("end");
  // Gives the label "end" a node to stand on, so the GOTO in the subchain has a destination whose
  // address the dump can show. The chain is dumped but not run.
  kint::emitTargetGen(code.tail(), code.position(), 42);
  kint::OpcodeNode* pushNode = code.chain();
  kint::OpcodeNode* ifNode = pushNode->mNext;
  kint::OpcodeNode* gotoNode = ifNode->mOperand.mSubchain;
  kint::OpcodeNode* discardNode = ifNode->mNext;
  kint::OpcodeNode* targetNode = discardNode->mNext;
  kint::dumpChain(code.chain());
  std::string prefix = "main.mac         1 ";
  // A subchain is printed in full, with its own header and footer, directly after the node that
  // owns it; the outer chain then continues with DISCARD.
  EXPECT_EQ(trace(), "*****  Dumping opcode chain  *****\n" + prefix + identity(pushNode) +
                         "    PUSH              v\n" + prefix + identity(ifNode) + "    IF_LIST           opcode chain at " +
                         identity(gotoNode) + "\n*****  Dumping opcode chain  *****\n" + prefix + identity(gotoNode) +
                         "    GOTO              " + identity(targetNode) + "\n*****  End of opcode chain   *****\n" +
                         prefix + identity(discardNode) + "    CALL_BUILTIN      DISCARD\n" + prefix +
                         identity(targetNode) + "    TARGET_GEN        file offset 42\n" +
                         "*****  End of opcode chain   *****\n");
  mTrace.str("");
  // Dumping must cope with a kind it does not know: it prints the number in hexadecimal and a
  // question mark for the operand, and does not fail.
  code.chain()->mKind = static_cast<kint::NodeKind>(0x40);
  kint::dumpNode(code.chain());
  EXPECT_EQ(trace(), prefix + identity(pushNode) + "    <<unknown 40>>    ?\n");
  code.chain()->mKind = kint::NodeKind::PUSH;
}

TEST_F(InterpreterTest, DumpNamesBuiltinsAndOtherFunctions) {
  TemplateCodeBuilder code(&mMain);
  code.builtin("rest");
  // A handler that is in no table of builtins, so the dump has no name for it and falls back to
  // the address. That address is padded with zeros, unlike the blank-padded node addresses.
  kint::Handler other = [] {};
  kint::emitBuiltinCall(code.tail(), code.position(), other);
  kint::dumpNode(code.chain());
  kint::dumpNode(code.chain()->mNext);
  char address[32];
  std::snprintf(address, sizeof address, "%08lX",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(other))));
  EXPECT_EQ(trace(), "main.mac         1 " + identity(code.chain()) + "    CALL_BUILTIN      rest\n" +
                         "main.mac         1 " + identity(code.chain()->mNext) + "    CALL_BUILTIN      function at " +
                         address + "\n");
}

TEST_F(InterpreterTest, OptionLettersTraceEmissionAndRuns) {
  // The letters must be set before the chain is built, because the "Emitting" lines are written
  // while the builder adds nodes.
  kint::setOptionLetters("gu");
  TemplateCodeBuilder code(&mMain);
  code.pushInt(5).op(Op::DISCARD);
  EXPECT_EQ(trace(),
            "Emitting PUSH for file main.mac line 1\n  with 5\n"
            "Emitting DISCARD for file main.mac line 1\n");
  mTrace.str("");
  EXPECT_EQ(run(code), 0);
  // rfind with position 0 tests for a prefix: the run must begin by dumping the chain, and
  // whatever follows is not checked.
  EXPECT_EQ(trace().rfind("*****  Dumping opcode chain  *****\n", 0), 0u);
}

TEST_F(InterpreterTest, ArgumentsAreNamedAfterTheParameters) {
  qvtest::TemplateFunction f("f", {{"a", nullptr}, {"b", kint::makeInteger(2)}}, {});
  Object* parameters = f.record()->mParameters;
  // bindArguments takes the argument list from the stack, so it is pushed first. The result is
  // printed with tags to show which parameter each value went to.
  auto bound = [&](Object* argument) {
    kint::push(argument);
    Ref arguments = kint::bindArguments(parameters);
    return printValueText(arguments.get());
  };
  EXPECT_EQ(bound(list({{nullptr, integer(5)}})), "(a => 5, b => 2)");
  // Untagged values are named by their position in the list. The 5 comes second and becomes b
  // although b was already given; a has no default and stays absent.
  EXPECT_EQ(bound(list({{"b", integer(7)}, {nullptr, integer(5)}})), "(b => 7, b => 5)");
  // Parameter names are matched with case, so B does not fill b and the default 2 is added.
  EXPECT_EQ(bound(list({{"B", integer(7)}})), "(B => 7, b => 2)");
  // Values beyond the last parameter are kept without a tag.
  EXPECT_EQ(bound(list({{nullptr, integer(1)}, {nullptr, integer(2)}, {nullptr, integer(3)}})),
            "(a => 1, b => 2, 3)");
  EXPECT_EQ(bound(integer(9)), "(a => 9, b => 2)");
  EXPECT_EQ(bound(nullptr), "(b => 2)");
  // The name table for builtins ends with a null pointer. With one name, the second value stays
  // untagged.
  const char* const names[] = {"list", nullptr};
  kint::push(list({{nullptr, integer(1)}, {nullptr, integer(2)}}));
  EXPECT_EQ(printValueText(kint::bindBuiltinArguments(names).get()), "(list => 1, 2)");
}

TEST_F(InterpreterTest, AFunctionFindsItsArgumentsAndStartsWithItsVariablesNil) {
  qvtest::TemplateFunction f("f", {{"a", nullptr}}, {"local"});
  Object* local = f.variable("local");
  // RETURN arglist.a + (local is nil): local then becomes 1.
  f.code().op(Op::GET_ARGLIST).with(Op::TAG_SEARCH, text("a")).push(local).op(Op::ADD);
  // The sum is already on the stack when local is set, so RETURN hands back the sum and not the 1.
  f.code().pushInt(1).with(Op::POP_ASN_VAR, local).op(Op::RETURN);
  TemplateCodeBuilder code(&mMain);
  // Two calls are needed to see a leftover: if local kept its 1, the second call would write 42
  // instead of 41.
  for (int i = 0; i < 2; ++i) code.pushInt(40 + i).with(Op::MAKE_LIST, nullptr).call(f.symbol()).op(Op::GEN);
  EXPECT_EQ(run(code), 0) << err();
  EXPECT_EQ(out(), "4041");
  EXPECT_EQ(kint::dereference(local), nullptr);
  EXPECT_EQ(f.record()->mActiveCalls, 0u);
}

TEST_F(InterpreterTest, ARecursiveCallPutsTheCallersVariablesAside) {
  // f(n): x := n; IF n > 0 THEN f(n - 1) END; GEN x; RETURN nil
  qvtest::TemplateFunction f("f", {{"n", nullptr}}, {"x", "inner"});
  Object* x = f.variable("x");
  Object* n = text("n");
  TemplateCodeBuilder& body = f.code();
  // Guards the entry state: a recursive call that still saw its caller's x would write 2 or 1
  // here.
  body.gen(x);  // nil on entry: writes nothing
  body.op(Op::GET_ARGLIST).with(Op::TAG_SEARCH, n).with(Op::POP_ASN_VAR, x);
  body.push(x).pushInt(0).op(Op::TEST_GT).jump(Op::JUMP_FALSE, "skip");
  // The DISCARD drops the nil that the call returns, so the stack is as before when "skip" is
  // reached by either path.
  body.push(x).pushInt(1).op(Op::SUBTRACT).with(Op::MAKE_LIST, nullptr).call(f.symbol()).op(Op::DISCARD);
  body.label("skip").gen(x).op(Op::RETURN_NIL);
  TemplateCodeBuilder code(&mMain);
  code.pushInt(2).with(Op::MAKE_LIST, nullptr).call(f.symbol()).op(Op::DISCARD);
  EXPECT_EQ(run(code), 0) << err();
  EXPECT_EQ(out(), "012");
  EXPECT_EQ(kint::dereference(x), nullptr);
  EXPECT_EQ(f.record()->mActiveCalls, 0u);
}

TEST_F(InterpreterTest, AnErrorInAFunctionListsEachLevelAndLeavesNothingBehind) {
  qvtest::FakeTemplateFile library("lib.mac", "");
  qvtest::TemplateFunction inner("inner", {}, {}, &library);
  inner.code().at(7).op(Op::DISCARD);  // nothing on the stack
  qvtest::TemplateFunction outer("outer", {}, {"kept"}, &library);
  Object* kept = outer.variable("kept");
  // Sets the variable before the failing call, so the later check can tell whether unwinding put
  // it back to nil.
  outer.code().at(12).pushInt(5).with(Op::POP_ASN_VAR, kept).pushNil().call(inner.symbol());
  TemplateCodeBuilder code(&mMain);
  code.at(3).pushNil().call(outer.symbol());
  // The traceback runs from the innermost level outward, each template position followed by the
  // function it lies in; the main template has no function line.
  EXPECT_EQ(failure(code),
            "kINTrOVASH execute error: stack underflow in popo()!!\n"
            "    in template \"lib.mac\" at line 7\n"
            "    in function \"inner\"\n"
            "    in template \"lib.mac\" at line 12\n"
            "    in function \"outer\"\n"
            "    in template \"main.mac\" at line 3\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  // Neither function reached a RETURN, so the error path itself has to lower the call counts and
  // reset the variables.
  EXPECT_EQ(outer.record()->mActiveCalls, 0u);
  EXPECT_EQ(inner.record()->mActiveCalls, 0u);
  EXPECT_EQ(kint::dereference(kept), nullptr);
  // The next run starts clean.
  TemplateCodeBuilder next(&mMain);
  next.genText("fine");
  mOut.str("");
  EXPECT_EQ(run(next), 0);
  EXPECT_EQ(out(), "fine");
}

TEST_F(InterpreterTest, CallErrors) {
  TemplateCodeBuilder arglist(&mMain);
  // An argument list exists only during a function call, so asking for it at the top level is an
  // error.
  arglist.op(Op::GET_ARGLIST);
  EXPECT_EQ(failure(arglist),
            "kINTrOVASH execute error: arglist reference with no function active\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  TemplateCodeBuilder notAFunction(&mMain);
  notAFunction.pushNil().call(integer(3));
  EXPECT_EQ(failure(notAFunction),
            "kINTrOVASH execute error: attempt to call non-function object 3\n"
            "    in template \"main.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  for (Op op : {Op::DISCARD, Op::DEREFERENCE, Op::DUPLICATE}) {
    TemplateCodeBuilder empty(&mMain);
    empty.op(op);
    // The message names the stack routine the opcode uses, so it differs between opcodes:
    // DUPLICATE looks at the top without removing it and reports peeko.
    std::string expected = op == Op::DISCARD ? "popo" : (op == Op::DEREFERENCE ? "popval" : "peeko");
    EXPECT_EQ(failure(empty), "kINTrOVASH execute error: stack underflow in " + expected +
                                  "()!!\n    in template \"main.mac\" at line 1\n"
                                  "kINTrOVASH error:  Code generation aborted.\n");
  }
}

}  // namespace
