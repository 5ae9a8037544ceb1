/*
 * Checks how key presses are matched against bound patterns and what the event map does with a
 * match. A pattern carries a key, a character, the wanted modifiers and a mask of the modifiers
 * that count; a key table ties it to a list of events. The map looks up each press offered to it
 * and posts the bound events to the dispatcher's queue, so they arrive after whatever is already
 * due.
 */
#include "EventTestSupport.h"

#include "event/EventDispatcher.h"
#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "event/KeyTable.h"

#include <gtest/gtest.h>

#include <sstream>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

class EventMapTest : public qvtest::EventTest {};

constexpr int32_t kF1 = 282;  // types no character

// The mask picks the modifiers to compare and mod gives the state they must have; a modifier
// outside the mask may be up or down.
Event pattern(int32_t key, int32_t mod, int32_t mask, const std::string& s = "") {
  return Event(EvKeyPress, "", "", 0, 0, mod, key, 0.0f, s, mask);
}

// A key press as the dispatcher offers it: stamped modifiers, mask -1, time -1.
Event delivered(int32_t key, int32_t mod, const std::string& s = "") {
  return Event(EvKeyPress, "", "", 0, 0, mod, key, 0.0f, s, Event::kMaskAll);
}

}  // namespace

TEST_F(EventMapTest, MasksChooseWhichModifiersAPatternCaresAbout) {
  struct Case {
    Event pattern;
    int32_t held;
    bool matches;
  };
  const int32_t ctrl = Event::kModControl;
  const int32_t shiftNum = Event::kModShift | Event::kModNumLock;
  // The results agree with comparing held & mask to mod. Control wanted with control, shift and
  // num lock held leaves control and matches; mod 0 under a control mask demands that control is
  // up. The last pattern has the wrong key.
  const Case cases[] = {
      {pattern(kF1, 0, 0), 0, true},
      {pattern(kF1, 0, 0), ctrl | shiftNum, true},
      {pattern(kF1, ctrl, ctrl), ctrl, true},
      {pattern(kF1, ctrl, ctrl), ctrl | shiftNum, true},
      {pattern(kF1, ctrl, ctrl), shiftNum, false},
      {pattern(kF1, 0, ctrl), shiftNum, true},
      {pattern(kF1, 0, ctrl), ctrl, false},
      {pattern(kF1 + 1, 0, 0), 0, false},
  };
  for (const Case& c : cases) {
    // A new table for each case, so that a pattern from an earlier one cannot supply the match.
    KeyTable table;
    table.insert(c.pattern, EventContainer{Event(EvTogglePause)});
    EXPECT_EQ(table.contains(delivered(kF1, c.held)), c.matches) << c.pattern.toString() << " held " << c.held;
  }
}

TEST_F(EventMapTest, APrintableKeyMatchesOnlyAPatternCarryingItsCharacter) {
  KeyTable table;
  table.insert(pattern('a', 0, 0), EventContainer{Event(EvToggleConsole)});
  EXPECT_FALSE(table.contains(delivered('a', 0, "a")));
  table.insert(pattern('a', 0, 0, "a"), EventContainer{Event(EvTogglePause)});
  EXPECT_TRUE(table.contains(delivered('a', 0, "a")));
  EXPECT_EQ(table.lookup(delivered('a', 0, "a")).front().type, EvTogglePause);
  // A stamped time is no match: delivered events carry -1.
  Event stamped = delivered('a', 0, "a");
  stamped.time = 5;
  EXPECT_FALSE(table.contains(stamped));
  EXPECT_TRUE(table.lookup(stamped).empty());
}

TEST_F(EventMapTest, BindingAPatternAgainReplacesItsEvents) {
  KeyTable table;
  table.insert(pattern(kF1, 0, 0), EventContainer{Event(EvTogglePause)});
  table.insert(pattern(kF1, 0, 0), EventContainer{Event(EvOpenConsole), Event(EvCloseConsole)});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.lookup(delivered(kF1, 0)).size(), 2u);

  // Patterns and event lists pair up by position. Key 1 comes twice and the later ExitGame wins,
  // and the fourth list has no pattern and is ignored. Key 2 is tied to an empty list and still
  // counts as contained.
  const KeyTable built({pattern(1, 0, 0), pattern(2, 0, 0), pattern(1, 0, 0)},
                       {EventContainer{Event(EvTogglePause)}, EventContainer{}, EventContainer{Event(EvExitGame)},
                        EventContainer{Event(EvOpenConsole)}});
  EXPECT_EQ(built.size(), 2u);
  EXPECT_EQ(built.lookup(delivered(1, 0)).front().type, EvExitGame);
  EXPECT_TRUE(built.contains(delivered(2, 0)));
}

TEST_F(EventMapTest, TablesCompareByTheirBindings) {
  KeyTable a;
  a.insert(pattern(1, 0, 0), EventContainer{Event(EvTogglePause)});
  KeyTable b = a;
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a < b || b < a);
  b.insert(pattern(1, 0, 0), EventContainer{Event(EvTogglePause), Event(EvExitGame)});
  EXPECT_NE(a, b);
  // With equal patterns the event lists decide, and a list that is the beginning of the other
  // sorts first. Below, c sorts after a although its list is empty, because the pattern is
  // compared before the events.
  EXPECT_TRUE(a < b);
  KeyTable c;
  c.insert(pattern(2, 0, 0), EventContainer{});
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(KeyTable() < a);

  const event::EventMap mapA(a), mapC(c);
  EXPECT_TRUE(mapA < mapC);
  EXPECT_NE(mapA, mapC);
  EXPECT_EQ(mapA, event::EventMap(a));
}

TEST_F(EventMapTest, Descriptions) {
  EXPECT_EQ(KeyTable().describe(), "KeyTable, number of elements 0");
  KeyTable table;
  table.insert(pattern(1, 0, 0), EventContainer{});
  table.insert(pattern(2, 0, 0), EventContainer{});
  std::ostringstream out;
  out << table;
  // The number counts bindings, not events: both lists here are empty.
  EXPECT_EQ(out.str(), "KeyTable, number of elements 2");
  EXPECT_EQ(event::EventMap(table).describe(), "EventMap Object, KeyTable: KeyTable, number of elements 2");
}

TEST_F(EventMapTest, AKeyBoundToTwoEventsPostsBothInOrderAndIsStillHandled) {
  KeyTable table;
  table.insert(pattern(kF1, Event::kModControl, Event::kModControl),
               EventContainer{Event(EvTogglePause), Event(EvToggleConsole)});
  event::EventMap map(table);
  EventDispatcher::setEventMap(&map);
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);

  Event press = delivered(kF1, Event::kModControl);
  press.time = mNow;
  EventDispatcher::addEvent(press);
  // Shift is held instead of control, so the control mask rejects this press and the map posts
  // nothing for it.
  Event unbound = delivered(kF1, Event::kModShift);
  unbound.time = mNow;
  EventDispatcher::addEvent(unbound);
  // Both presses are queued before the first is delivered, so the two events it posts line up
  // behind the second press: four deliveries in all.
  EXPECT_EQ(deliverDueEvents(), 4);
  EXPECT_EQ(typeNames(seen.mSeen),
            (std::vector<std::string>{"KeyPress", "KeyPress", "TogglePause", "ToggleConsole"}));

  Event direct = delivered(kF1, Event::kModControl);
  // The map answers false even for a bound press, which is why the handler above saw the key press
  // too. Called directly, it only queues the two events; nothing delivers them here.
  EXPECT_FALSE(map.handleEvent(direct));
  EXPECT_EQ(EventDispatcher::readyEventCount(), 2);
}
