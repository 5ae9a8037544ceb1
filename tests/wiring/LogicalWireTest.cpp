/*
 * Exercises LogicalWire against a WiringState that holds two Timers and a Lamp: how its setters
 * affect one another, the description texts, the round trip through a saved entry, and the choice
 * of an event among candidates. The fixture registers the classes first, creates components from
 * them, and marks the state valid last. Wires name their ends by component ID and resolve them
 * through a state, which is either passed to the constructor or, for a wire built from a saved
 * list, set beforehand with WiringState::setLoadingState. Tests that set that loading state reset
 * it to null before they end.
 */
#include "WiringStateSupport.h"

#include "wiring/WireQueries.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

class LogicalWireTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/100 reset/n/n", "Tick Done");
    addLogic("Lamp", "level/f/s/0/0/1 on/n/n", "Lit");
    mTimer = addComponent(mState, "Timer")->getID();
    mOther = addComponent(mState, "Timer")->getID();
    mLamp = addComponent(mState, "Lamp")->getID();
    // Gives the tests a clean starting point; NewWiresAndTheirTypes ends by checking that the
    // state is still not dirty.
    mState.setValid();
  }

  WiringState mState;
  int mTimer = 0;
  int mOther = 0;
  int mLamp = 0;
};

TEST_F(LogicalWireTest, NewWiresAndTheirTypes) {
  LogicalWire first(mTimer, mLamp, &mState);
  LogicalWire second(mTimer, mLamp, &mState);
  EXPECT_EQ(first.getWireType(), 'c');
  EXPECT_FLOAT_EQ(first.getTagPosition(), 0.5f);
  EXPECT_EQ(first.getWireColor(), 0);
  EXPECT_FALSE(first.isSelected());
  EXPECT_EQ(first.getCTime(), 0);  // nobody gave it one
  EXPECT_NE(first.getID(), second.getID());

  ASSERT_TRUE(first.setSourceProp("delay"));
  // Becoming a set wire clears the source property, and the return to 'c' below does not restore
  // "delay".
  first.setWireType('s');
  EXPECT_EQ(first.getSourceProp(), "");
  first.setWireType('c');
  EXPECT_EQ(first.getSourceProp(), "");

  // An action makes a set wire; an ordinary property leaves the type.
  ASSERT_TRUE(second.setSourceProp("count"));
  ASSERT_TRUE(second.setDestProp("level"));
  EXPECT_EQ(second.getWireType(), 'c');
  // "on" is an action, so this call does two things at once: the type turns from 'c' to 's', and
  // the "count" stored above is dropped.
  ASSERT_TRUE(second.setDestProp("on"));
  EXPECT_EQ(second.getWireType(), 's');
  EXPECT_EQ(second.getSourceProp(), "");

  // Emptied so that the messages checked below come from the refused calls that follow.
  mLog.clear();
  // A refused name leaves the wire as it was: "on" and type 's' both survive.
  EXPECT_FALSE(second.setDestProp("brightness"));
  EXPECT_EQ(second.getDestProp(), "on");
  EXPECT_EQ(second.getWireType(), 's');
  EXPECT_TRUE(mLog.contains("LogicalWire::setDestProp(brightness): component Lamp has no such property"));
  // "Lit" does exist, but on the Lamp. A source event is checked against the class at the source
  // end, here Timer.
  EXPECT_FALSE(second.setSourceEvent("Lit"));
  EXPECT_TRUE(mLog.contains("LogicalWire::setSourceEvent(Lit): component Timer has no such event"));
  EXPECT_TRUE(second.setSourceEvent("Done"));
  EXPECT_FALSE(mState.isDirty());  // asking about components changes nothing
}

TEST_F(LogicalWireTest, DescriptionsNamesAndColours) {
  LogicalWire wire(mTimer, mLamp, &mState);
  ASSERT_TRUE(wire.setSourceEvent("Tick"));
  ASSERT_TRUE(wire.setSourceProp("delay"));
  // The value is stored while the wire is still a copy wire; it shows up only in the set text
  // further down.
  wire.setValue("0.5");
  // The copy text, even for an action as destination.
  ASSERT_TRUE(wire.setDestProp("level"));
  EXPECT_EQ(wire.getWireDescription(), "copy Timer1.Tick delay -> Lamp1.level");
  wire.setWireType('s');
  EXPECT_EQ(wire.getWireDescription(), "set Timer1.Tick -> Lamp1.level to 0.5");
  // With an action as destination the text changes from "set" to "fire" and no longer mentions the
  // value, although "0.5" was never cleared.
  ASSERT_TRUE(wire.setDestProp("on"));
  EXPECT_EQ(wire.getWireDescription(), "fire Timer1.Tick -> Lamp1.on");
  wire.setWireType('c');
  // The two spaces surround an empty source property: "delay" was lost at the switch to 's' and
  // does not come back with 'c'.
  EXPECT_EQ(wire.getWireDescription(), "copy Timer1.Tick  -> Lamp1.on");

  EXPECT_EQ(wire.getSourceClass(), "Timer");
  EXPECT_EQ(wire.getDestName(), "Lamp1");
  // Ends that name no component are described without looking them up.
  LogicalWire lost(98, 99, &mState);
  lost.setWireType('s');
  EXPECT_EQ(lost.getSourceName(), "CantFind98");
  EXPECT_EQ(lost.getDestClass(), "CantFind99");
  // Event, destination property and value are all empty here, so the dots and the final "to " have
  // nothing after them.
  EXPECT_EQ(lost.getWireDescription(), "set CantFind98. -> CantFind99. to ");

  EXPECT_TRUE(wire.matchesWireColor(0));
  EXPECT_TRUE(wire.matchesWireColor(5));  // uncoloured passes every filter
  wire.setWireColor(3);
  // Filter 0 lets a coloured wire through as well, so a wire is held back only when both colours
  // are non-zero and differ, as with 3 against 5 below.
  EXPECT_TRUE(wire.matchesWireColor(0));
  EXPECT_TRUE(wire.matchesWireColor(3));
  EXPECT_FALSE(wire.matchesWireColor(5));
}

TEST_F(LogicalWireTest, EntriesReadBackAndLoadedWiresGetRandomTimes) {
  LogicalWire wire(mTimer, mLamp, &mState);
  wire.setName("pulse");
  ASSERT_TRUE(wire.setSourceEvent("Tick"));
  ASSERT_TRUE(wire.setDestProp("level"));
  // Quotes delimit texts in the list format, so this value comes back intact only if writing and
  // reading agree on how to escape it.
  wire.setValue("a\tb \"quoted\"");
  wire.setDontCare("kept");
  wire.setEndPoints(1.5f, 2.0f, -3.25f, 4.0f);
  // Far above the 3000 checked below, so a loaded wire that took its time from the entry would
  // fail the range check.
  wire.setCTime(123456);
  const ListFile file = throughFile(wire.save());
  EXPECT_EQ(file.printed.find("wirecolor"), nullptr);  // colour 0 is not written

  // The constructor that takes a list has no state parameter; it takes its parent from here, so
  // this must come before the first load.
  WiringState::setLoadingState(&mState);
  // The second pass builds another wire from the same list, so reading must leave the list
  // unchanged.
  for (int load = 0; load < 2; ++load) {
    LogicalWire back(file.list);
    EXPECT_EQ(back.getName(), "pulse");
    EXPECT_EQ(back.getWireType(), 'c');
    EXPECT_EQ(back.getSourceEvent(), "Tick");
    EXPECT_EQ(back.getDestProp(), "level");
    EXPECT_EQ(back.getValue(), "a\tb \"quoted\"");
    EXPECT_EQ(back.getDontCare(), "kept");
    EXPECT_EQ(back.getSourceCompID(), mTimer);
    EXPECT_EQ(back.getDestCompID(), mLamp);
    EXPECT_FLOAT_EQ(back.getDestX(), -3.25f);
    // Unlike the creation time, the ID is taken from the entry.
    EXPECT_EQ(back.getID(), wire.getID());
    EXPECT_EQ(back.getWireColor(), 0);
    EXPECT_EQ(back.getParent(), &mState);
    EXPECT_GE(back.getCTime(), 0);
    EXPECT_LE(back.getCTime(), 3000);
  }
  // An empty type text reads as type 0: set or fire, never copy.
  Kintrovash::List entry = readListText("(wireType => \"\", destProp => \"on\", sourceID => " +
                                        std::to_string(mTimer) + ", destID => " + std::to_string(mLamp) + ")");
  LogicalWire untyped(entry);
  // The wire has its parent by now, so the description below still finds Timer1 and Lamp1 after
  // the reset.
  WiringState::setLoadingState(nullptr);
  EXPECT_EQ(untyped.getWireType(), 0);
  // Type 0 follows the same rule as 's': the destination "on" is an action, hence "fire".
  EXPECT_EQ(untyped.getWireDescription(), "fire Timer1. -> Lamp1.on");
}

// Saved, loaded and saved again, an entry comes out byte for byte the same:
// every term written is read back into the field it came from. Only the
// creation time is the loaded wire's own, so it is put back before the
// second save.
TEST_F(LogicalWireTest, AnEntrySavedLoadedAndSavedAgainIsTheSame) {
  LogicalWire full(mTimer, mLamp, &mState);
  full.setName("pulse");
  ASSERT_TRUE(full.setSourceEvent("Tick"));
  ASSERT_TRUE(full.setSourceProp("delay"));
  ASSERT_TRUE(full.setDestProp("level"));
  full.setValue("a\tb \"quoted\"");
  full.setDontCare("kept");
  // 0.1f has no exact binary form, so rounding that drifted between the first and second save
  // would show up in the text comparison.
  full.setEndPoints(1.5f, 0.1f, -3.25f, 4.0f);
  full.setWireColor(3);
  full.setCTime(123456);
  // Type 0 (an entry with an empty type text) and colour 0 are the terms
  // an entry may leave empty or out.
  LogicalWire untyped(mTimer, mOther, &mState);
  ASSERT_TRUE(untyped.setDestProp("reset"));
  // Must follow setDestProp: "reset" is an action, and naming it as destination would turn the
  // type back into 's'.
  untyped.setWireType(0);
  untyped.setCTime(7);

  WiringState::setLoadingState(&mState);
  for (const LogicalWire* wire : {&full, &untyped}) {
    const ListFile first = throughFile(wire->save());
    LogicalWire back(first.list);
    // Selection and tag position have no term in the entry, so a loaded wire starts with the same
    // defaults as a new one.
    EXPECT_FALSE(back.isSelected());
    EXPECT_FLOAT_EQ(back.getTagPosition(), 0.5f);
    back.setCTime(wire->getCTime());
    const ListFile second = throughFile(back.save());
    EXPECT_EQ(second.text, first.text);
    EXPECT_EQ(back.getWireType(), wire->getWireType());
    EXPECT_EQ(back.getSourceProp(), wire->getSourceProp());
    EXPECT_EQ(back.getWireColor(), wire->getWireColor());
    EXPECT_FLOAT_EQ(back.getSourceY(), wire->getSourceY());
  }
  WiringState::setLoadingState(nullptr);
  const ListFile saved = throughFile(full.save());
  // Each item is a term's name and kind, in the order written. Coordinates are stored as text,
  // IDs, time and colour as integers. wirecolor closes the entry only because the colour is 3; for
  // colour 0 the term is left out.
  EXPECT_EQ(saved.printed.signature(),
            "name:s wireType:s sourceObj:s destObj:s sourceEvent:s destProp:s sourceProp:s value:s sourceID:i "
            "destID:i sourceX:s sourceY:s destX:s destY:s id:i ctime:i dontcare:s wirecolor:i");
  // The component names are written beside the IDs, looked up through the wire's state at the time
  // of saving.
  EXPECT_EQ(saved.printed.find("sourceObj")->text, "Timer1");
  EXPECT_EQ(saved.printed.find("destObj")->text, "Lamp1");
}

TEST_F(LogicalWireTest, RemovingAWireKeepsTheOthersOwnValues) {
  for (int i = 0; i < 3; ++i) {
    LogicalWire* wire = mState.addWire(mTimer, mLamp, 'c');
    wire->setName("w" + std::to_string(i));
    wire->setDontCare("d" + std::to_string(i));
    wire->setCTime(100 * (i + 1));
  }
  ASSERT_TRUE(mState.removeWire(&mState.getWire(1)));
  EXPECT_FALSE(mState.removeWire(nullptr));
  ASSERT_EQ(mState.getWireCount(), 2);
  // Original numbers of the wires left after the middle one went. The second survivor is wire 2,
  // so it must still show "d2" and 100 * (2 + 1) = 300, not the "d1" and 200 of the removed wire.
  const int expected[] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    const ListFile file = throughFile(static_cast<const WiringState&>(mState).getWire(i).save());
    const PrintedTerm* dontCare = file.printed.find("dontcare");
    const PrintedTerm* ctime = file.printed.find("ctime");
    ASSERT_NE(dontCare, nullptr);
    ASSERT_NE(ctime, nullptr);
    EXPECT_EQ(dontCare->text, "d" + std::to_string(expected[i]));
    EXPECT_EQ(ctime->text, std::to_string(100 * (expected[i] + 1)));
  }
}

// The choice of a source event among candidates, against the other wires.
TEST_F(LogicalWireTest, CandidateChoice) {
  // A wire that exists before the choice is made and already uses an event.
  struct Use {
    bool otherComponent;  // from the second timer instead of the first
    const char* event;
    const char* name;
  };
  // One round of chooseSourceEvent: the candidates in order of preference, the wires already
  // present, the expected return value and the event stored afterwards. The first candidate that
  // the source has and that no differently named wire from the same component uses wins. With Tick
  // taken, Done is chosen; with both taken, it falls back to Tick. The result is false, and the
  // event stays empty, only when the source has none of the candidates.
  struct Case {
    const char* label;
    std::vector<std::string> candidates;
    std::vector<Use> uses;
    bool result;
    const char* stored;
  } cases[] = {
      {"none", {}, {}, false, ""},
      {"one, already used", {"Tick"}, {{false, "Tick", "x"}}, true, "Tick"},
      {"A used from the same source", {"Tick", "Done"}, {{false, "Tick", "x"}}, true, "Done"},
      {"both used", {"Tick", "Done"}, {{false, "Tick", "x"}, {false, "Done", "y"}}, true, "Tick"},
      {"A used by another component", {"Tick", "Done"}, {{true, "Tick", "x"}}, true, "Tick"},
      {"A used by a wire of the same name", {"Tick", "Done"}, {{false, "Tick", "w"}}, true, "Tick"},
      {"A missing, B free", {"Ring", "Done"}, {}, true, "Done"},
      {"both refused", {"Ring", "Bell"}, {}, false, ""},
  };
  for (const Case& c : cases) {
    // A new state for each case, so that wires from earlier cases do not count as uses.
    WiringState state;
    const int timer = addComponent(state, "Timer")->getID();
    const int other = addComponent(state, "Timer")->getID();
    const int lamp = addComponent(state, "Lamp")->getID();
    for (const Use& use : c.uses) {
      LogicalWire* wire = state.addWire(use.otherComponent ? other : timer, lamp, 'c');
      wire->setName(use.name);
      ASSERT_TRUE(wire->setSourceEvent(use.event)) << c.label;
    }
    LogicalWire* wire = state.addWire(timer, lamp, 'c');
    // The name matters to the choice: an existing wire also called "w" does not block its event,
    // which is why that case still yields Tick.
    wire->setName("w");
    EXPECT_EQ(wire->chooseSourceEvent(c.candidates), c.result) << c.label;
    EXPECT_EQ(wire->getSourceEvent(), c.stored) << c.label;
  }

  LogicalWire* wire = mState.addWire(mTimer, mLamp, 'c');
  ASSERT_TRUE(wire->chooseSourceProp({"delay", "count"}));
  EXPECT_EQ(wire->getSourceProp(), "delay");
  // "on" comes first and is accepted, and as an action it has the same side effects as a direct
  // setDestProp: type 's', and the "delay" chosen just before is cleared.
  ASSERT_TRUE(wire->chooseDestProp({"on", "level"}));
  EXPECT_EQ(wire->getDestProp(), "on");
  EXPECT_EQ(wire->getWireType(), 's');
  EXPECT_EQ(wire->getSourceProp(), "");
}

}  // namespace
}  // namespace qvtest
