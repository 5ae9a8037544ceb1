/*
 * Exercises the event value type on its own, with no dispatcher or SDL running. The first tests
 * pin the no-value defaults and the constructor's argument order, which the later tests rely on
 * when they build events in one line. Printing then shows which fields count as set. Equality and
 * ordering come next, with modifiers compared through masks and the other fields compared
 * directly. The last test checks the lookups between type names and codes in both directions.
 */
#include "event/Event.h"
#include "event/EventTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

Event keyPress(int32_t key, int32_t mod, int32_t mask = Event::kMaskAll) {
  return Event(EvKeyPress, "", "", 0, 0, mod, key, 0.0f, "", mask);
}

}  // namespace

TEST(Event, DefaultsAreTheNoValueSettings) {
  const Event event(EvKeyPress);
  EXPECT_EQ(event.type, EvKeyPress);
  EXPECT_EQ(event.x, 0);
  EXPECT_EQ(event.mod, 0);
  EXPECT_EQ(event.mask, 0);
  EXPECT_EQ(event.time, -1);
  EXPECT_TRUE(event.sender.empty() && event.target.empty() && event.s.empty());
  EXPECT_EQ(event.f, 0.0f);
}

TEST(Event, ConstructorTakesTheFieldsInOrder) {
  const Event event(EvDoSetText, "snd", "tgt", 1, 2, 3, 4, 5.5f, "str", 6, 7);
  EXPECT_EQ(event.sender, "snd");
  EXPECT_EQ(event.target, "tgt");
  EXPECT_EQ(event.x, 1);
  EXPECT_EQ(event.y, 2);
  EXPECT_EQ(event.mod, 3);
  EXPECT_EQ(event.i, 4);
  EXPECT_EQ(event.f, 5.5f);
  EXPECT_EQ(event.s, "str");
  EXPECT_EQ(event.mask, 6);
  EXPECT_EQ(event.time, 7);
}

TEST(Event, PrintsOnlyTheFieldsInUse) {
  struct Case {
    Event event;
    const char* text;
  };
  // A field is printed when it differs from its no-value setting, so time 0 appears while -1 does
  // not. The position goes as a pair: y 5 alone still prints x(0). mod, mask and i are in
  // hexadecimal, so key 282 reads 0x11a and -2 reads 0xfffffffe.
  const Case cases[] = {
      {Event(EvMouseDownLeft, "", "", 320, 240, 1, 0, 0.0f, "", 0, 5230),
       "[Event: MouseDownLeft,x(320),y(240),mod(0x1),time(5230)]"},
      {Event(EvNop), "[Event: Nop]"},
      {Event(EvNop, "", "", 0, 0, 0, 0, 0.0f, "", 0, 0), "[Event: Nop,time(0)]"},
      {Event(EvMouseMove, "", "", 0, 5), "[Event: MouseMove,x(0),y(5)]"},
      {keyPress(282, 8), "[Event: KeyPress,mod(0x8),mask(0xffffffff),i(0x11a)]"},
      {Event(EvDoSetText, "from", "to", 0, 0, 0, -2, 2.5f, "hello"),
       "[Event: DoSetText,sender(from),target(to),i(0xfffffffe),f(2.5),s(hello)]"},
      {Event(EvDoSetValue, "", "", 0, 0, 0, 0, 1.0f / 3.0f), "[Event: DoSetValue,f(0.333333)]"},
      {Event(500), "[Event: Nop]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.toString(), c.text);
}

TEST(Event, PrintLeavesTheStreamFormatAlone) {
  std::ostringstream out;
  out << std::hex;
  // print writes hexadecimal and returns the stream; 255 comes out as ff only if the caller's own
  // hex flag survives the call.
  keyPress(282, 8).print(out) << 255;
  EXPECT_EQ(out.str(), "[Event: KeyPress,mod(0x8),mask(0xffffffff),i(0x11a)]ff");
}

TEST(Event, ModifiersCompareOnlyUnderTheCommonMask) {
  const Event shifted = keyPress(97, Event::kModShift);
  const Event plain = keyPress(97, 0);
  EXPECT_NE(shifted, plain);  // both masks -1
  EXPECT_TRUE(shifted < plain || plain < shifted);

  // The common mask is the AND of both masks, here 0 & -1 = 0, so no modifier bit counts. Equality
  // is therefore not transitive: this pattern equals two events that differ from each other.
  Event patternAnyMod = keyPress(97, 0, 0);
  EXPECT_EQ(patternAnyMod, shifted);
  EXPECT_EQ(patternAnyMod, plain);
  EXPECT_FALSE(patternAnyMod < shifted);
  EXPECT_FALSE(shifted < patternAnyMod);

  // Mask 8: only the Control bit counts.
  const Event ctrlPattern = keyPress(97, Event::kModControl, Event::kModControl);
  // 8 & -1 leaves mask 8, which drops the NumLock bit and keeps Control on both sides.
  EXPECT_EQ(ctrlPattern, keyPress(97, Event::kModControl | Event::kModNumLock));
  EXPECT_NE(ctrlPattern, keyPress(97, Event::kModShift));
}

TEST(Event, EqualityLooksAtEveryOtherField) {
  const Event base(EvDoSetText, "a", "b", 1, 2, 0, 3, 1.5f, "c", 0, 10);
  // One copy for each field compared directly. mod and mask are left out because they follow the
  // masked rule.
  Event changed[] = {base, base, base, base, base, base, base, base, base};
  changed[0].type = EvDoAppendText;
  changed[1].x = 9;
  changed[2].y = 9;
  changed[3].time = 11;
  changed[4].sender = "aa";
  changed[5].target = "";
  changed[6].i = 4;
  changed[7].f = 1.25f;
  changed[8].s = "C";
  for (const Event& other : changed) {
    EXPECT_NE(base, other) << other.toString();
    EXPECT_TRUE(base < other || other < base) << other.toString();
  }
  // The float is compared by value, so an event holding NaN is not even equal to itself.
  Event nan = base;
  nan.f = std::nanf("");
  EXPECT_NE(nan, nan);
}

TEST(Event, OrderingFollowsItsOwnFieldOrder) {
  // i outranks time and sender; strings compare as unsigned bytes, shorter first.
  const Event early(EvDoSetText, "z", "", 0, 0, 0, 1, 0.0f, "", 0, 900);
  const Event late(EvDoSetText, "a", "", 0, 0, 0, 2, 0.0f, "", 0, 100);
  EXPECT_TRUE(early < late);
  EXPECT_FALSE(late < early);

  Event high = early;
  // As a signed char 0xe9 would be negative and sort before z; as an unsigned byte it is 233
  // against 122.
  high.s = "\xe9";
  Event low = early;
  low.s = "z";
  EXPECT_TRUE(low < high);
  Event shorter = early;
  shorter.s = "ab";
  Event longer = early;
  longer.s = "abc";
  EXPECT_TRUE(shorter < longer);

  Event negative = early;
  negative.x = -1;
  EXPECT_TRUE(negative < early);
  // Ordered containers need a strict order, in which nothing precedes itself.
  EXPECT_FALSE(early < early);
}

TEST(EventTypes, NamesAndCodes) {
  EXPECT_EQ(eventTypeFromName("KeyPress"), 25);
  // Names are case-sensitive, and an unknown one gives 0, the code of Nop.
  EXPECT_EQ(eventTypeFromName("keypress"), 0);
  EXPECT_EQ(eventTypeFromName(""), 0);
  EXPECT_EQ(eventTypeFromName("ExitGame"), 136);
  EXPECT_EQ(eventTypeFromName("EnterCredits"), 138);
  EXPECT_STREQ(eventTypeName(500), "Nop");
  EXPECT_STREQ(eventTypeName(-1), "Nop");
  EXPECT_STREQ(eventTypeName(137), "Nop");
  EXPECT_STREQ(eventTypeName(172), "NumberOfEvents");
  EXPECT_STREQ(eventTypeName(119), "TogglePause");
  // Every code names itself back.
  for (int code = 0; code <= EvNumberOfEvents; ++code) {
    // 137 is a gap between ExitGame and EnterCredits. It is named Nop, which leads back to 0.
    if (code == 137) continue;
    EXPECT_EQ(eventTypeFromName(eventTypeName(code)), code) << code;
  }
}
