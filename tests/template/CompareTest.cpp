/*
 * Pins down how template values compare: 0 for a match, -1 or 1 for an order, and kUnordered where
 * two values differ without either coming first. Each test builds its operands with the fixture's
 * helpers, which keep them alive for the test, and passes them to compareObjects with a flag for
 * exact letter case. Where both orders of the operands are tried, swapping them negates the
 * result, kUnordered included.
 */
#include "TemplateTest.h"

#include "template/ListBuilder.h"
#include "template/ObjectCompare.h"

#include <climits>

using kint::Object;
using kint::Ref;

namespace {

class CompareTest : public qvtest::TemplateTest {
protected:
  Object* range(Object* low, Object* high) { return keep(kint::makeRange(low, high)); }
  // A list of untagged values.
  Object* items(std::initializer_list<Object*> values) {
    kint::ListBuilder builder;
    for (Object* value : values) builder.append(value, nullptr);
    // The local reference ends with this function, so the list has to be handed to keep before its
    // bare pointer is returned.
    Ref made = builder.take();
    return keep(made.get());
  }
};

// Blanks at the end do not count, but a tab does: "a\tb" comes before "a b" because 9 is less than
// 32. The byte E9 sorts before "a", as it does when taken as a signed character, -23 against 97.
TEST_F(CompareTest, TextsIgnoreTrailingBlanksAndOptionallyLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int inexact;
  } cases[] = {
      {"ABC", "abc", -1, 0},      {"abc", "abc   ", 0, 0},  {"abc   ", "abc", 0, 0},
      {"abc", "abc x", -1, -1},   {"abc x", "abc", 1, 1},   {"abd", "abc", 1, 1},
      {"", "   ", 0, 0},          {"", "a", -1, -1},        {"\xe9", "a", -1, -1},
      {"a\tb", "a b", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kint::compareObjects(text(c.a), text(c.b), true), c.exact) << c.a << " / " << c.b;
    EXPECT_EQ(kint::compareObjects(text(c.a), text(c.b), false), c.inexact) << c.a << " / " << c.b;
  }
  // Of the two shortcuts for plain strings, compareWithText heeds letter case and matchText
  // ignores it.
  EXPECT_EQ(kint::compareWithText(text("Lo"), "lo"), -1);
  EXPECT_EQ(kint::matchText(text("Lo"), "lo"), 0);
}

TEST_F(CompareTest, NumbersAgainstTexts) {
  EXPECT_EQ(kint::compareObjects(text("12"), integer(12), true), 0);
  EXPECT_EQ(kint::compareObjects(integer(12), text("12"), true), 0);
  EXPECT_EQ(kint::compareObjects(text("12"), integer(13), true), -1);
  EXPECT_EQ(kint::compareObjects(integer(13), text("12"), true), 1);
  // A text of digits is compared as a number and an empty one counts as 0, but a text with a minus
  // sign is not matched with the number it spells.
  EXPECT_EQ(kint::compareObjects(text("-12"), integer(-12), true), kint::kUnordered);
  EXPECT_EQ(kint::compareObjects(integer(-12), text("-12"), true), -kint::kUnordered);
  EXPECT_EQ(kint::compareObjects(text(""), integer(0), true), 0);
  // Subtracting these two would overflow and could give the wrong sign, so the extremes are
  // checked on their own.
  EXPECT_EQ(kint::compareObjects(integer(INT_MIN), integer(INT_MAX), true), -1);
}

// Nil is a null pointer. It comes before even the smallest integer and the empty text, and equals
// only itself in these cases.
TEST_F(CompareTest, NilComesFirst) {
  EXPECT_EQ(kint::compareObjects(nullptr, nullptr, true), 0);
  EXPECT_EQ(kint::compareObjects(nullptr, integer(0), true), -1);
  EXPECT_EQ(kint::compareObjects(nullptr, text(""), true), -1);
  EXPECT_EQ(kint::compareObjects(integer(INT_MIN), nullptr, true), 1);
  EXPECT_EQ(kint::compareObjects(text(""), nullptr, true), 1);
}

// A list matches a value when one of its items does, and two lists match when they share an item:
// (1, 2, 3) and (7, 3) meet in 3. Without a match there is no order, only kUnordered. The flag for
// letter case applies to the items too.
TEST_F(CompareTest, ListsCompareByMembership) {
  Object* numbers = items({integer(1), integer(2), integer(3)});
  EXPECT_EQ(kint::compareObjects(numbers, integer(2), true), 0);
  EXPECT_EQ(kint::compareObjects(numbers, integer(4), true), kint::kUnordered);
  EXPECT_EQ(kint::compareObjects(integer(4), numbers, true), -kint::kUnordered);
  EXPECT_EQ(kint::compareObjects(text("3"), numbers, true), 0);
  EXPECT_EQ(kint::compareObjects(numbers, items({integer(7), integer(3)}), true), 0);
  EXPECT_EQ(kint::compareObjects(numbers, items({integer(7)}), true), kint::kUnordered);
  Object* names = items({text("B"), text("c")});
  EXPECT_EQ(kint::compareObjects(names, text("b"), false), 0);
  EXPECT_EQ(kint::compareObjects(names, text("b"), true), kint::kUnordered);
}

TEST_F(CompareTest, RangesHoldTheValuesBetweenTheirEnds) {
  Object* oneToFive = range(integer(1), integer(5));
  // The result tells where the range lies as seen from the value. Against 0 the range 1 .. 5 lies
  // above and gives 1, against 9 it lies below and gives -1, and both ends belong to it.
  struct Case {
    int32_t value;
    int result;
  } cases[] = {{3, 0}, {1, 0}, {5, 0}, {0, 1}, {9, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(kint::compareObjects(oneToFive, integer(c.value), true), c.result) << c.value;
    EXPECT_EQ(kint::compareObjects(integer(c.value), oneToFive, true), -c.result) << c.value;
  }
  EXPECT_EQ(kint::compareObjects(oneToFive, text("4"), true), 0);
  EXPECT_EQ(kint::compareObjects(range(text("a"), text("m")), text("G"), false), 0);
  EXPECT_EQ(kint::compareObjects(oneToFive, range(integer(1), integer(5)), true), 0);
  // Two ranges are ordered when both ends differ in the same direction. 1 .. 5 has both ends above
  // those of 0 .. 4, but it encloses 2 .. 4, so that pair is unordered.
  EXPECT_EQ(kint::compareObjects(oneToFive, range(integer(0), integer(4)), true), 1);
  EXPECT_EQ(kint::compareObjects(oneToFive, range(integer(2), integer(9)), true), -1);
  EXPECT_EQ(kint::compareObjects(oneToFive, range(integer(2), integer(4)), true), kint::kUnordered);
  EXPECT_EQ(kint::compareObjects(items({integer(9), oneToFive}), integer(4), true), 0);
}

TEST_F(CompareTest, VariablesCompareByTheirValues) {
  Object* variable = keep(kint::makeSymbol("v", kint::SymbolVariable));
  kint::assignVariable(variable, integer(7));
  EXPECT_EQ(kint::compareObjects(variable, integer(7), true), 0);
}

TEST_F(CompareTest, OtherSymbolsCannotBeCompared) {
  Object* label = keep(kint::makeSymbol("here", kint::SymbolLabel));
  for (bool labelFirst : {true, false}) {
    // The catch point has to exist before the comparison, since an execute error without one turns
    // into a fatal KintError. Each pass gets a fresh one.
    kint::CatchPoint catchPoint;
    try {
      if (labelFirst) {
        kint::compareObjects(label, integer(1), true);
      } else {
        kint::compareObjects(integer(1), label, true);
      }
      ADD_FAILURE() << "no error";
    } catch (const kint::ErrorUnwind&) {
      EXPECT_EQ(catchPoint.errorCode(), kint::kExecuteErrorCode);
    }
  }
  // The label is named in the message on whichever side it stood, so both passes write the same
  // line.
  EXPECT_EQ(err(),
            "kINTrOVASH execute error: comparing bad object here label\n"
            "kINTrOVASH execute error: comparing bad object here label\n");
}

}  // namespace
