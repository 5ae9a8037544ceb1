/*
 * Tests the code emitted for FOR loops by running it and comparing what the loop body writes. A
 * test describes a loop in a Loop value; runLoop turns that into ForLoopParts, lets chooseForShape
 * pick the shape, has emitForLoop emit the code and runs the result. The emitter calls back for
 * the expression, the tag filter and the body, and these callbacks add their opcodes through At.
 * Two tests look further, at variables and line numbers after a run, and the last one builds a
 * recursive function by hand.
 */
#include "TemplateTest.h"

#include "template/ForLoop.h"
#include "template/ListBuilder.h"

#include <sstream>

using kint::ForExpressionForm;
using kint::ForShape;
using kint::Object;
using kint::Op;
using kint::OpcodeNode;
using kint::Ref;
using qvtest::TemplateCodeBuilder;

namespace {

// Emits at a tail handed over by the loop emitter.
struct At {
  // This refers to the emitter's own tail pointer. What is emitted here moves that pointer on, so
  // the emitter's next opcode lands behind it; with a copy, the emitter would go on from the old
  // place.
  OpcodeNode**& tail;
  kint::SourcePosition position;
  At& op(Op code) {
    kint::emit(tail, position, kint::opcode(code));
    return *this;
  }
  At& with(Op code, Object* operand) {
    kint::emitWithOperand(tail, position, kint::opcode(code), operand);
    return *this;
  }
  // Pushes a literal and writes it to the output.
  At& text(const char* s) { return with(Op::PUSH, kint::makeCString(s)).op(Op::GEN); }
};

class ForLoopTest : public qvtest::TemplateTest {
protected:
  struct Loop {
    Object* value = nullptr;            // what the expression pushes
    ForExpressionForm form = ForExpressionForm::Constant;
    const char* op = nullptr;           // for an operator expression: pushes value, then runs op
    Object* operand = nullptr;          // the second operand of op
    bool reverse = false;
    bool tagged = false;
    bool tagName = false;
    Object* tagExpression = nullptr;    // with tagged: the value of the tag expression
    int exitAt = 0;                     // EXIT when v equals this
    std::function<void(At&)> extra;     // more of the body
  };

  // The body writes "<v>" or, with a tag name, "<v:t>".
  std::string runLoop(const Loop& loop, TemplateCodeBuilder& code) {
    // Three line numbers tell the parts of the loop apart: 5 for its head, 7 for the body and 9
    // for its end. A later test reads them back from the emitted chain.
    kint::ForLoopParts parts;
    parts.mPosition = kint::SourcePosition{nullptr, 5};
    parts.mControl = code.variable("v");
    // A null tag variable tells the emitter that the loop has no tag name.
    parts.mTagVariable = loop.tagName ? code.variable("t") : nullptr;
    parts.mReverse = loop.reverse;
    parts.mShape = kint::chooseForShape(loop.tagged, loop.form, loop.value, loop.op);
    // The callbacks hold references to locals of this function, which is fine because emitForLoop
    // calls them before it returns.
    parts.mExpression = [&](OpcodeNode**& tail) {
      At at{tail, parts.mPosition};
      at.with(Op::PUSH, loop.value);
      if (loop.op != nullptr) {
        at.with(Op::PUSH, loop.operand);
        // Operators other than ".." and "," are run as an addition, so a test that uses another
        // one at run time needs a branch here.
        at.op(std::string(loop.op) == ".." ? Op::RANGE : (std::string(loop.op) == "," ? Op::CAT_LIST : Op::ADD));
      }
    };
    if (loop.tagExpression != nullptr) {
      parts.mTagExpression = [&](OpcodeNode**& tail) {
        At{tail, parts.mPosition}.with(Op::PUSH, loop.tagExpression);
      };
    }
    parts.mBody = [&](OpcodeNode**& tail, Object* exit) {
      At at{tail, kint::SourcePosition{nullptr, 7}};
      at.text("<").with(Op::PUSH, parts.mControl).op(Op::GEN);
      if (loop.tagName) at.text(":").with(Op::PUSH, parts.mTagVariable).op(Op::GEN);
      at.text(">");
      if (loop.exitAt != 0) {
        // The test for leaving comes after the value is written, so with exitAt 2 the output still
        // contains <2>.
        at.with(Op::PUSH, parts.mControl).with(Op::PUSH, kint::makeInteger(loop.exitAt)).op(Op::TEST_EQ);
        // The jump goes to a symbol that the emitter passes in, as the end of the loop has no
        // address yet.
        kint::emit_unresolved(tail, at.position, kint::opcode(Op::JUMP_TRUE), exit);
      }
      if (loop.extra) loop.extra(at);
      // The position returned here is the one that the code behind the body carries.
      return kint::SourcePosition{nullptr, 9};
    };
    // The emitter asks here for the extra variables it needs to keep its place in the loop.
    parts.mNewPrivateVariable = [&](const char* name) { return code.variable(name); };
    kint::emitForLoop(code.tail(), parts);
    // Several loops may run in one test, so the output of the previous one is dropped first.
    mOut.str("");
    EXPECT_EQ(run(code), 0) << err();
    return out();
  }
  // Uses a fresh builder per loop. The overload above is for tests that look at the chain or the
  // variables afterwards.
  std::string runLoop(const Loop& loop) {
    TemplateCodeBuilder code;
    return runLoop(loop, code);
  }

  Object* range(int32_t low, int32_t high) { return keep(kint::makeRange(integer(low), integer(high))); }
  // Pushing this variable instead of the value itself hides the value from the emitter, so its
  // kind is known only when the code runs.
  Object* variableHolding(Object* value) {
    Object* variable = keep(kint::makeSymbol("x", kint::SymbolVariable));
    kint::assignVariable(variable, value);
    return variable;
  }
  Object* oneTwoThree() { return list({{nullptr, integer(1)}, {nullptr, integer(2)}, {nullptr, integer(3)}}); }

};

TEST_F(ForLoopTest, TheShapeFollowsTheFormOfTheExpression) {
  // Only the kind of a constant matters for the choice, so a range without ends and a list cell
  // without a value are enough.
  Ref five(kint::makeInteger(5));
  Ref one(kint::makeRange(nullptr, nullptr));
  Ref cell(kint::get_list(nullptr, nullptr, nullptr));
  struct Case {
    bool tagged;
    ForExpressionForm form;
    Object* constant;
    const char* op;
    ForShape shape;
    bool listExpression;
  } cases[] = {
      {false, ForExpressionForm::Constant, five.get(), nullptr, ForShape::SingleValue, false},
      {false, ForExpressionForm::Constant, nullptr, nullptr, ForShape::SingleValue, false},
      {false, ForExpressionForm::Constant, cell.get(), nullptr, ForShape::List, true},
      {false, ForExpressionForm::Constant, one.get(), nullptr, ForShape::Range, false},
      {true, ForExpressionForm::Constant, five.get(), nullptr, ForShape::List, false},
      {true, ForExpressionForm::Constant, cell.get(), nullptr, ForShape::List, true},
      {false, ForExpressionForm::Operator, nullptr, "+", ForShape::SingleValue, false},
      {false, ForExpressionForm::Operator, nullptr, "and", ForShape::SingleValue, false},
      {false, ForExpressionForm::Operator, nullptr, "||", ForShape::SingleValue, false},
      {false, ForExpressionForm::Operator, nullptr, ",", ForShape::List, true},
      {true, ForExpressionForm::Operator, nullptr, "+", ForShape::List, false},
      {false, ForExpressionForm::Operator, nullptr, "..", ForShape::Range, false},
      {true, ForExpressionForm::Operator, nullptr, "..", ForShape::List, false},
      {false, ForExpressionForm::Operator, nullptr, "?", ForShape::RunTime, false},
      {false, ForExpressionForm::Operator, nullptr, ":=", ForShape::RunTime, false},
      {false, ForExpressionForm::Other, nullptr, nullptr, ForShape::RunTime, false},
  };
  for (const Case& c : cases) {
    // The shape and the list flag are separate answers. A tagged loop over 5 has the shape List,
    // but its expression is not known to give a list, so the flag stays false.
    kint::ForShapeChoice choice = kint::chooseForShape(c.tagged, c.form, c.constant, c.op);
    EXPECT_EQ(choice.mShape, c.shape) << (c.op ? c.op : "constant") << " tagged " << c.tagged;
    EXPECT_EQ(choice.mListExpression, c.listExpression) << (c.op ? c.op : "constant");
  }
}

TEST_F(ForLoopTest, ListsUpAndDown) {
  Loop loop;
  loop.value = oneTwoThree();
  EXPECT_EQ(runLoop(loop), "<1><2><3>");
  loop.reverse = true;
  EXPECT_EQ(runLoop(loop), "<3><2><1>");
  loop.reverse = false;
  // With the comma operator the list is put together at run time, (1, 2, 3) joined with (4), and
  // then walked like a constant one.
  loop.form = ForExpressionForm::Operator;
  loop.op = ",";
  loop.operand = list({{nullptr, integer(4)}});
  EXPECT_EQ(runLoop(loop), "<1><2><3><4>");
}

TEST_F(ForLoopTest, RangesUpAndDown) {
  struct Case {
    int32_t low;
    int32_t high;
    bool reverse;
    // REVERSE starts at the high end and counts down; it does not swap the ends. So 1 .. 3 gives
    // 3, 2, 1, while 3 .. 1 is empty in both directions.
    const char* expected;
  } cases[] = {{1, 3, false, "<1><2><3>"}, {3, 1, false, ""}, {3, 1, true, ""}, {1, 3, true, "<3><2><1>"},
               {-1, -1, false, "<-1>"}};
  for (const Case& c : cases) {
    Loop constant;
    constant.value = range(c.low, c.high);
    constant.reverse = c.reverse;
    EXPECT_EQ(runLoop(constant), c.expected) << c.low << ".." << c.high << (c.reverse ? " reverse" : "");
    // The same bounds again, this time with the range made by the ".." operator at run time, must
    // give the same passes.
    Loop expression;
    expression.form = ForExpressionForm::Operator;
    expression.op = "..";
    expression.value = integer(c.low);
    expression.operand = integer(c.high);
    expression.reverse = c.reverse;
    EXPECT_EQ(runLoop(expression), c.expected) << "expression";
  }
}

TEST_F(ForLoopTest, SingleValues) {
  Loop five;
  five.value = integer(5);
  EXPECT_EQ(runLoop(five), "<5>");
  // Nil writes nothing between the brackets. This differs from a nil found at run time, which
  // gives no pass at all.
  Loop nil;  // the constant nil itself runs once
  EXPECT_EQ(runLoop(nil), "<>");
  Loop sum;
  sum.form = ForExpressionForm::Operator;
  sum.op = "+";
  sum.value = integer(2);
  sum.operand = integer(3);
  EXPECT_EQ(runLoop(sum), "<5>");
}

TEST_F(ForLoopTest, ValuesKnownOnlyAtRunTime) {
  // With the form Other the emitted code itself must find out whether it has a list, a range or a
  // single value. The rows cover each of these, both directions, an empty range and nil.
  struct Case {
    Object* value;
    bool reverse;
    const char* expected;
  } cases[] = {
      {text("abc"), false, "<abc>"},    {nullptr, false, ""},          {oneTwoThree(), false, "<1><2><3>"},
      {oneTwoThree(), true, "<3><2><1>"}, {range(1, 3), false, "<1><2><3>"}, {range(1, 3), true, "<3><2><1>"},
      {range(3, 1), false, ""},
  };
  for (const Case& c : cases) {
    Loop loop;
    loop.form = ForExpressionForm::Other;
    loop.value = variableHolding(c.value);
    loop.reverse = c.reverse;
    EXPECT_EQ(runLoop(loop), c.expected);
  }
}

TEST_F(ForLoopTest, TaggedLoops) {
  // The mix of tagged and untagged items shows that an item without a tag still gets its pass,
  // with an empty tag name, unless a tag expression filters it out.
  Object* tagged = list({{"a", integer(1)}, {nullptr, integer(2)}, {"B", integer(3)}, {"c", integer(4)}});
  Loop names;
  names.value = tagged;
  names.tagged = true;
  names.tagName = true;
  EXPECT_EQ(runLoop(names), "<1:a><2:><3:B><4:c>");
  Loop onlyB;
  onlyB.value = tagged;
  onlyB.tagged = true;
  // The filter ignores letter case, and the tag variable receives the spelling used in the list,
  // "B", not the one asked for.
  onlyB.tagExpression = text("b");
  EXPECT_EQ(runLoop(onlyB), "<3>");
  onlyB.tagName = true;
  EXPECT_EQ(runLoop(onlyB), "<3:B>");
  Loop either;
  either.value = tagged;
  either.tagged = true;
  either.tagName = true;
  // With a list as filter, an item passes if its tag matches one of the entries. The passes follow
  // the order of the items, so 1 comes before 4 although "C" is named first.
  either.tagExpression = list({{nullptr, text("C")}, {nullptr, text("a")}});
  EXPECT_EQ(runLoop(either), "<1:a><4:c>");
  either.reverse = true;
  EXPECT_EQ(runLoop(either), "<4:c><1:a>");
  Loop single;
  // A tagged loop also accepts a value that is no list: 7 gives a single pass, and nil gives none.
  single.form = ForExpressionForm::Other;
  single.value = variableHolding(integer(7));
  single.tagged = true;
  EXPECT_EQ(runLoop(single), "<7>");
  single.value = variableHolding(nullptr);
  EXPECT_EQ(runLoop(single), "");
}

TEST_F(ForLoopTest, ExitLeavesTheLoop) {
  // Runs a list and then a range, each both as a constant and hidden in a variable, so leaving is
  // tried from four differently built loops.
  for (bool runTime : {false, true}) {
    Loop loop;
    loop.form = runTime ? ForExpressionForm::Other : ForExpressionForm::Constant;
    loop.value = runTime ? variableHolding(oneTwoThree()) : oneTwoThree();
    loop.exitAt = 2;
    EXPECT_EQ(runLoop(loop), "<1><2>");
    loop.value = runTime ? variableHolding(range(1, 5)) : range(1, 5);
    EXPECT_EQ(runLoop(loop), "<1><2>");
  }
}

TEST_F(ForLoopTest, TheValueIsTakenOnceAndTheControlVariableKeepsItsLastValue) {
  Object* x = variableHolding(oneTwoThree());
  Loop loop;
  loop.form = ForExpressionForm::Other;
  loop.value = x;
  // Every pass sets x to nil. The loop still makes all three passes, because it took the list from
  // x once at the start.
  loop.extra = [&](At& at) { at.with(Op::PUSH, nullptr).with(Op::POP_ASN_VAR, x); };
  TemplateCodeBuilder code;
  EXPECT_EQ(runLoop(loop, code), "<1><2><3>");
  // A list loop leaves the control variable at the last item. The range loop below counts on
  // before it tests the end, so there the variable finishes at 4.
  EXPECT_EQ(kint::toInteger(code.variable("v")), 3);
  Loop counting;
  counting.value = range(1, 3);
  TemplateCodeBuilder rangeCode;
  EXPECT_EQ(runLoop(counting, rangeCode), "<1><2><3>");
  EXPECT_EQ(kint::toInteger(rangeCode.variable("v")), 4);  // one step past the end
}

TEST_F(ForLoopTest, CodeBeforeTheBodyCarriesTheHeadAndCodeAfterItTheEnd) {
  Loop loop;
  loop.value = oneTwoThree();
  // Calling the form Other makes the emitter produce its longest head, with the tests for a list
  // and a range, even though the value is a plain list.
  loop.form = ForExpressionForm::Other;
  TemplateCodeBuilder code;
  runLoop(loop, code);
  std::string lines;
  for (const OpcodeNode* node = code.chain(); node != nullptr; node = node->mNext) {
    // All lines used have one digit, so the numbers can be joined without a separator, one digit
    // per opcode.
    lines += std::to_string(node->mLine);
  }
  // expression, IF_LIST, IF_RANGE, single-value preparation, GOTO EXIT; body; GO_INDIRECT
  EXPECT_EQ(lines, "55555555" "777777" "9");
}

TEST_F(ForLoopTest, ALoopInARecursiveFunctionKeepsItsPrivateVariablesPerCall) {
  // f(n): FOR i IN (1, 2) LOOP gen i; IF i = 1 AND n > 0 THEN f(n - 1) END LOOP
  qvtest::TemplateFunction f("f", {{"n", nullptr}}, {"i"});
  // This is the function's own private variable, of which each call must see its own value.
  Object* i = f.variable("i");
  Object* n = keep(kint::makeCString("n"));
  Object* values = list({{nullptr, integer(1)}, {nullptr, integer(2)}});
  kint::ForLoopParts parts;
  parts.mPosition = kint::SourcePosition{nullptr, 2};
  parts.mControl = i;
  parts.mTagVariable = nullptr;
  parts.mReverse = false;
  parts.mShape = kint::chooseForShape(false, ForExpressionForm::Constant, values, nullptr);
  parts.mExpression = [&](OpcodeNode**& tail) { At{tail, parts.mPosition}.with(Op::PUSH, values); };
  parts.mBody = [&](OpcodeNode**& tail, Object*) {
    At at{tail, kint::SourcePosition{nullptr, 3}};
    at.with(Op::PUSH, i).op(Op::GEN);
    // Both conditions jump to this one symbol when they fail, which gives the AND its short cut: n
    // is not looked at unless i is 1.
    Object* skip = keep(kint::makeSymbol("skip", kint::SymbolUnresolved));
    at.with(Op::PUSH, i).with(Op::PUSH, integer(1)).op(Op::TEST_EQ);
    kint::emit_unresolved(tail, at.position, kint::opcode(Op::JUMP_FALSE), skip);
    // The argument n is fetched by its tag from the list of the current call, so each level of the
    // recursion reads its own.
    at.op(Op::GET_ARGLIST).with(Op::TAG_SEARCH, n).with(Op::PUSH, integer(0)).op(Op::TEST_GT);
    kint::emit_unresolved(tail, at.position, kint::opcode(Op::JUMP_FALSE), skip);
    at.op(Op::GET_ARGLIST).with(Op::TAG_SEARCH, n).with(Op::PUSH, integer(1)).op(Op::SUBTRACT);
    // MAKE_LIST turns n - 1 into an argument list with one item, and DISCARD takes the unused
    // result of the call off the stack.
    at.with(Op::MAKE_LIST, nullptr).with(Op::CALL, f.symbol()).op(Op::DISCARD);
    // The symbol is bound only now, so that both jumps land behind the recursive call.
    kint::placeTarget(skip, tail);
    return kint::SourcePosition{nullptr, 4};
  };
  // The loop's hidden variables are added to the function itself. Shared between calls, they would
  // let the inner loop overwrite the place the outer one has reached.
  parts.mNewPrivateVariable = [&](const char* name) { return f.addVariable(name); };
  kint::emitForLoop(f.code().tail(), parts);
  f.code().op(Op::RETURN_NIL);
  TemplateCodeBuilder code;
  code.pushInt(1).with(Op::MAKE_LIST, nullptr).call(f.symbol()).op(Op::DISCARD);
  EXPECT_EQ(run(code), 0) << err();
  // The call with 1 writes 1 and calls itself with 0. That inner call writes 1 and 2 without going
  // deeper, and then the outer loop goes on with its 2.
  EXPECT_EQ(out(), "1122");
}

}  // namespace
