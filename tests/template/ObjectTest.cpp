/*
 * Exercises the reference-counted records that hold the template language's values, and the text
 * routines that convert and copy bytes. A maker such as makeInteger returns a record with no
 * reference counted yet; a Ref or addRef takes the first one, and releasing the last one frees the
 * record. The tests follow that life through objectsInUse and mRefCount. Calls expected to raise
 * an execute error go through raisesExecuteError, and the messages they leave are then read back
 * with err().
 */
#include "TemplateTest.h"

#include "template/ErrorReport.h"
#include "template/KintError.h"
#include "template/ListBuilder.h"
#include "template/ObjectCompare.h"
#include "template/TextRoutines.h"

#include <climits>
#include <cstring>

using kint::Object;
using kint::Ref;

namespace {

class ObjectTest : public qvtest::TemplateTest {
protected:
  // Runs f under a catch point; true when it raised an execute error.
  template <typename F>
  bool raisesExecuteError(F f) {
    kint::CatchPoint catchPoint;
    try {
      f();
    } catch (const kint::ErrorUnwind&) {
      // An error with another code gives false, just as no error does, so EXPECT_TRUE on the
      // result rejects both.
      return catchPoint.errorCode() == kint::kExecuteErrorCode;
    }
    return false;
  }
};

TEST_F(ObjectTest, SharedValuesOutliveTheListThatHeldThem) {
  // Counts are compared with this baseline, so records that were in use before the test do not
  // disturb the sums.
  size_t before = kint::objectsInUse();
  Ref shared(kint::makeCString("kept"));
  {
    kint::ListBuilder list;
    list.appendNamed(shared.get(), "a");
    list.appendNamed(kint::makeInteger(2), nullptr);
    Ref held = list.take();
    // One reference belongs to shared and one to the list cell; the cell's goes when held leaves
    // the block, which brings the count back to 1.
    EXPECT_EQ(shared.get()->mRefCount, 2);
    EXPECT_EQ(kint::objectsInUse(), before + 5);  // 2 cells, 1 tag, 2 values
  }
  EXPECT_EQ(shared.get()->mRefCount, 1);
  EXPECT_EQ(kint::objectsInUse(), before + 1);
}

TEST_F(ObjectTest, DroppingALongListFreesEveryCellWithoutRecursion) {
  size_t before = kint::objectsInUse();
  {
    kint::ListBuilder list;
    // Each untagged term costs a cell and an integer, so a million terms make 2000000 records.
    // Freeing them with one nested call per cell would go a million calls deep and could exhaust
    // the stack.
    for (int i = 0; i < 1000000; ++i) list.append(kint::makeInteger(i), nullptr);
    Ref held = list.take();
    EXPECT_EQ(kint::objectsInUse(), before + 2000000);
  }
  EXPECT_EQ(kint::objectsInUse(), before);
}

TEST_F(ObjectTest, FreedRecordsAreReused) {
  Object* first = kint::makeInteger(1);
  addRef(first);
  // addRef brought the count from 0 to 1; this release brings it back to 0, so the record is free
  // for the next makeInteger.
  kint::releaseObject(first);
  Object* second = kint::makeInteger(2);
  EXPECT_EQ(first, second);
  Ref release(second);
}

// False are nil, the integer 0 and the empty string. The text "0" is true although it converts to
// 0, and a range or list cell is true even when its parts are nil.
TEST_F(ObjectTest, Falsehood) {
  Ref zero(kint::makeInteger(0)), one(kint::makeInteger(1)), empty(kint::makeCString("")), digitZero(kint::makeCString("0"));
  Ref range(kint::makeRange(nullptr, nullptr)), list(kint::get_list(nullptr, nullptr, nullptr));
  EXPECT_TRUE(kint::isFalse(nullptr));
  EXPECT_TRUE(kint::isFalse(zero.get()));
  EXPECT_TRUE(kint::isFalse(empty.get()));
  EXPECT_FALSE(kint::isFalse(one.get()));
  EXPECT_FALSE(kint::isFalse(digitZero.get()));
  EXPECT_FALSE(kint::isFalse(range.get()));
  EXPECT_FALSE(kint::isFalse(list.get()));
}

TEST_F(ObjectTest, VariablesStandForTheirValues) {
  Ref outer(kint::makeSymbol("outer", kint::SymbolVariable));
  Ref inner(kint::makeSymbol("inner", kint::SymbolVariable));
  Ref value(kint::makeInteger(42));
  EXPECT_TRUE(kint::assignVariable(inner.get(), value.get()));
  EXPECT_TRUE(kint::assignVariable(outer.get(), inner.get()));
  // Reading through two variables must reach the very record of value, not an equal copy.
  EXPECT_EQ(kint::dereference(outer.get()), value.get());
  EXPECT_EQ(kint::toInteger(outer.get()), 42);
  EXPECT_FALSE(kint::assignVariable(value.get(), inner.get()));
  // The mask clears bits 0 and 4, so these two may be set or not without failing the comparison.
  EXPECT_EQ(outer.get()->mFlags & ~0x11, kint::kVariableFlags);
  EXPECT_EQ(outer.get()->mFlags2, 0);
}

TEST_F(ObjectTest, IntegerConversions) {
  // Digits wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1, while 2147483648 is 2^31 and gives
  // INT_MIN.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"", 0}, {"0", 0}, {"12", 12}, {"007", 7}, {"4294967297", 1}, {"2147483648", INT_MIN}};
  for (const Case& c : cases) {
    Ref s(kint::makeCString(c.text));
    EXPECT_EQ(kint::toInteger(s.get()), c.value) << c.text;
    int32_t digits = -1;
    EXPECT_TRUE(kint::digitValue(s.get(), &digits));
    EXPECT_EQ(digits, c.value) << c.text;
  }
  EXPECT_EQ(kint::toInteger(nullptr), 0);
  Ref signedText(kint::makeCString("-12"));
  int32_t unused = 0;
  // digitValue accepts digits alone, so a sign makes it return false, and toInteger turns the same
  // text into an execute error. parseDecimal, tested below, does take a sign.
  EXPECT_FALSE(kint::digitValue(signedText.get(), &unused));
  EXPECT_TRUE(raisesExecuteError([&] { kint::toInteger(signedText.get()); }));
  Ref range(kint::makeRange(kint::makeInteger(1), kint::makeInteger(2)));
  EXPECT_FALSE(kint::digitValue(range.get(), &unused));
  EXPECT_TRUE(raisesExecuteError([&] { kint::toInteger(range.get()); }));
  EXPECT_EQ(err(),
            "kINTrOVASH execute error:  attempting to convert string \"-12\" to integer\n"
            "kINTrOVASH execute error:  attempting to convert 1 .. 2 to integer\n");
}

TEST_F(ObjectTest, TextOfValues) {
  char buffer[kint::kTextBufferSize];
  size_t length = 99;
  Ref smallest(kint::makeInteger(INT_MIN));
  const char* written = kint::toText(smallest.get(), &length, buffer);
  EXPECT_EQ(std::string(written, length), "-2147483648");
  EXPECT_EQ(length, 11u);
  // The length is passed explicitly because the zero byte in the middle would end a C string after
  // "a".
  Ref bytes(kint::makeString(3, "a\0b"));
  written = kint::toText(bytes.get(), &length, buffer);
  EXPECT_EQ(std::string(written, length), std::string("a\0b", 3));
  // length still holds 3 from the string before, so the 0 proves that nil sets it.
  kint::toText(nullptr, &length, buffer);
  EXPECT_EQ(length, 0u);
  kint::BlockString copy(kint::get_cstrval(smallest.get()), kint::kCStrvalTag);
  EXPECT_STREQ(copy.get(), "-2147483648");
  Ref list(kint::get_list(nullptr, nullptr, nullptr));
  EXPECT_TRUE(raisesExecuteError([&] { kint::toText(list.get(), &length, buffer); }));
  EXPECT_EQ(err(), "kINTrOVASH execute error: invalid string value (nil)\n");
}

TEST_F(ObjectTest, StringsCarryAnyBytes) {
  // A length without bytes is not believed: the 5 becomes 0.
  Ref none(kint::makeString(5, nullptr));
  EXPECT_EQ(none.get()->mA.mLength, 0u);
  EXPECT_EQ(none.get()->mB.mBytes, nullptr);
  Ref fromNull(kint::makeCString(nullptr));
  EXPECT_EQ(fromNull.get()->mA.mLength, 0u);
  // The temporary std::string dies at the end of this statement, so the joined record must own a
  // copy of its bytes.
  Ref joined(kint::makeConcatenation("ab", 2, std::string("\0c", 2).data(), 2));
  EXPECT_EQ(std::string(joined.get()->mB.mBytes, joined.get()->mA.mLength), std::string("ab\0c", 4));
}

TEST_F(ObjectTest, PredefinedNamesAreMadeOnceAndIgnoreLetterCase) {
  struct Case {
    const char* name;
    int kind;
    const char* text;
  } cases[] = {{"nil", kint::KindNil, nullptr},   {"FALSE", kint::KindNil, nullptr},
               {"Eol", kint::KindString, "\n"},   {"cEOL", kint::KindString, "\r"},
               {"true", kint::KindInteger, nullptr}};
  for (const Case& c : cases) {
    Object* first = nullptr;
    Object* again = nullptr;
    ASSERT_TRUE(kint::lookupPredefined(c.name, &first)) << c.name;
    // Both lookups must give the same record, yet each hands out a reference of its own, hence the
    // two releases below.
    kint::lookupPredefined(c.name, &again);
    EXPECT_EQ(first, again);
    EXPECT_EQ(kint::kindOf(first), c.kind) << c.name;
    if (c.text != nullptr) {
      EXPECT_EQ(std::string(first->mB.mBytes, first->mA.mLength), c.text);
    }
    kint::releaseObject(first);
    kint::releaseObject(again);
  }
  // A non-null start value, never dereferenced, shows that a failed lookup writes null.
  Object* found = reinterpret_cast<Object*>(1);
  EXPECT_FALSE(kint::lookupPredefined("nill", &found));
  EXPECT_EQ(found, nullptr);
  Object* ceol = nullptr;
  kint::lookupPredefined("ceol", &ceol);
  EXPECT_EQ(ceol, kint::conditionalEol());
  kint::releaseObject(ceol);
  Object* one = nullptr;
  kint::lookupPredefined("true", &one);
  EXPECT_EQ(one->mA.mInteger, 1);
  kint::releaseObject(one);
}

TEST_F(ObjectTest, AListCellMustBeFollowedByACellOrNil) {
  Ref integer(kint::makeInteger(3));
  EXPECT_THROW(kint::get_list(nullptr, nullptr, integer.get()), kint::KintError);
  // The kind is printed as a raw byte, hence \x01 and not the digit 1.
  EXPECT_EQ(err(), "kINTrOVASH error: get_list passed bad cdr (type \x01)\n");
}

TEST_F(ObjectTest, FreeingARecordOfNoKnownKindIsFatal) {
  Object* bad = kint::makeInteger(0);
  // The kind is stored above the lowest flag bit, so 5 << 1 makes a record of kind 5.
  bad->mFlags = 5 << 1;
  addRef(bad);
  EXPECT_THROW(kint::releaseObject(bad), kint::KintError);
  EXPECT_EQ(err().rfind("kINTrOVASH error trying to free bad object type 05 at ", 0), 0u) << err();
  // The failed release left the record in use; a known kind and a count of 1 let it be freed after
  // all.
  bad->mFlags = kint::KindInteger << 1;
  bad->mRefCount = 1;
  kint::releaseObject(bad);
}

TEST_F(ObjectTest, ReleasingAnUnresolvedTargetDetachesTheJumpsThatWaitForIt) {
  qvtest::TemplateCodeBuilder code;
  Object* target = kint::makeSymbol("later", kint::SymbolUnresolved);
  addRef(target);
  kint::emit_unresolved(code.tail(), code.position(), kint::opcode(kint::Op::GOTO), target);
  // The target keeps the chain of instructions that wait for its address. Releasing it must clear
  // their operands, or the GOTO would point to a freed record.
  EXPECT_EQ(target->mB.mWaiting, code.chain());
  kint::releaseObject(target);
  EXPECT_EQ(code.chain()->mOperand.mTarget, nullptr);
}

TEST_F(ObjectTest, AppendingTermsBuildsAChainOfCells) {
  Object* head = nullptr;
  Object** position = &head;
  // position is advanced by each append: from &head to &head->mC, then to &head->mC->mC, the empty
  // link where a third cell would go. The returned pointer leads to the value slot of the new
  // cell.
  Object** value = kint::appendNamedTerm(position, kint::makeInteger(1), "a");
  kint::appendTerm(position, kint::makeInteger(2), nullptr);
  Ref list = Ref::adopt(head);
  EXPECT_EQ(*value, head->mB.mObject);
  EXPECT_EQ(position, &head->mC->mC);
  EXPECT_EQ(kint::compareWithText(head->mA.mObject, "a"), 0);
  EXPECT_EQ(head->mC->mA.mObject, nullptr);
}

TEST(TextRoutines, DecimalAndHexParsing) {
  // used counts the sign and leading zeros too: "-0012x" stops at x after 5 characters, and a lone
  // "-" uses 1 and gives 0.
  struct DecimalCase {
    const char* text;
    int32_t value;
    size_t used;
  } decimals[] = {{"-0012x", -12, 5}, {"+7", 7, 2},  {"abc", 0, 0},
                  {"4294967297", 1, 10}, {"-2147483648", INT_MIN, 11}, {"-", 0, 1}};
  for (const DecimalCase& c : decimals) {
    int32_t value = -99;
    EXPECT_EQ(kint::parseDecimal(c.text, &value), c.used) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // count limits the digits read, so "FFff" with 2 gives 255. Eight f digits fill all 32 bits,
  // which is -1 as a signed value.
  struct HexCase {
    const char* text;
    size_t count;
    int32_t value;
    size_t used;
  } hexes[] = {{"1fZ", 8, 31, 2}, {"FFff", 2, 255, 2}, {"g", 8, 0, 0}, {"ffffffff", 8, -1, 8}};
  for (const HexCase& c : hexes) {
    int32_t value = -99;
    EXPECT_EQ(kint::parseHex(c.text, c.count, &value), c.used) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int32_t value = 0;
  EXPECT_EQ(kint::parseHexText("123456789", &value), 9u);  // the first digit is shifted out
  EXPECT_EQ(value, 0x23456789);
}

TEST(TextRoutines, BoundedCopyAndReversal) {
  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  // The size includes the terminator: 4 leaves room for "hel" and a zero byte, and the result
  // counts that byte. The z filling ensures the terminator comes from the copy.
  EXPECT_EQ(kint::copyBounded(buffer, "hello", 4), 4u);
  EXPECT_STREQ(buffer, "hel");
  EXPECT_EQ(kint::copyBounded(buffer, "hi", sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "hi");
  EXPECT_EQ(kint::copyBounded(buffer, "hi", 0), 0u);
  char reversed[4] = {};
  kint::reverseBytes(reversed, "abc", 3);
  EXPECT_STREQ(reversed, "cba");
  // Source and destination may be the same; a plain backward copy would overwrite bytes it still
  // has to read.
  kint::reverseBytes(reversed, reversed, 3);
  EXPECT_STREQ(reversed, "abc");
}

}  // namespace
