/*
 * Checks which wires survive when a vehicle saved under one catalogue is loaded under another that
 * has lost classes, events or properties, and what is logged and sent as events about the rest. A
 * test first wires mSource, then redefines or removes classes, then calls reload(), which writes
 * mSource out, reads it into a new state and returns the names of the remaining wires. The wires
 * must be made before the catalogue changes, because addWire asserts that the events and
 * properties it sets are accepted. mSource keeps its wires throughout, so one test can try several
 * catalogues in turn.
 */
#include "WiringStateSupport.h"

#include "event/EventTypes.h"
#include "wiring/Obsolete.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

// A vehicle saved with one catalogue and read back with another.
class ObsoleteTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Tick Done");
    addLogic("Lamp", "level/f/s/0/0/1 on/n/n", "Lit");
    mSource.setName("Scout");
    mTimer = addComponent(mSource, "Timer")->getID();
    mLamp = addComponent(mSource, "Lamp")->getID();
  }

  // The optional source property is set last, because an action as destination turns the wire into
  // a set wire and clears any source property it had.
  void addWire(const std::string& name, const std::string& event, const std::string& destProp, char type,
               const std::string& sourceProp = "") {
    LogicalWire* wire = mSource.addWire(mTimer, mLamp, type);
    wire->setName(name);
    ASSERT_TRUE(wire->setSourceEvent(event));
    ASSERT_TRUE(wire->setDestProp(destProp));
    if (!sourceProp.empty()) {
      ASSERT_TRUE(wire->setSourceProp(sourceProp));
    }
  }

  // The saved document read into a new state; the names of its wires.
  std::string reload() {
    const Kintrovash::List document = throughFile(mSource.toDictionary()).list;
    mLoaded = std::make_unique<WiringState>();
    // Cleared before each read, so the log counts in a test concern the latest reload only. Queued
    // events are not discarded here.
    mLog.clear();
    mLoaded->fromDictionary(document);
    std::string names;
    for (int i = 0; i < mLoaded->getWireCount(); ++i) {
      names += (names.empty() ? "" : " ") + static_cast<const WiringState&>(*mLoaded).getWire(i).getName();
    }
    // Names are separated by single spaces in wire order; an empty result means that no wire
    // survived.
    return names;
  }

  WiringState mSource;
  std::unique_ptr<WiringState> mLoaded;
  int mTimer = 0;
  int mLamp = 0;
};

TEST_F(ObsoleteTest, IntactClassesKeepEveryWireSilently) {
  addWire("a", "Tick", "level", 'c', "delay");
  addWire("b", "Done", "on", 's');
  EXPECT_EQ(reload(), "a b");
  EXPECT_EQ(logCount("obsolete"), 0);
  EXPECT_EQ(logCount("deleted"), 0);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ObsoleteTest, PropertiesCountOnTheSideThatUsesThem) {
  // A set wire carrying a source property text: only copy wires read it.
  addWire("set", "Tick", "level", 's');
  mSource.getWire(0).setSourceProp("delay");
  addWire("copy", "Tick", "level", 'c', "delay");
  // Timer loses "delay". Both wires hold that text, but only the copy wire depends on it, so only
  // that one is dropped.
  addLogic("Timer", "count/i/s/0/0/9", "Tick Done");
  EXPECT_EQ(reload(), "set");
  EXPECT_EQ(logCount("Component Timer no longer has property 'delay' -- any wires to or from this property will be "
                     "deleted"),
            1);
  EXPECT_EQ(logCount("Found obsolete component, event or property for vehicle Scout"), 1);
  EXPECT_EQ(logCount("Wire copy from Timer1.Tick to Lamp1.level deleted because component Timer's property delay "
                     "is obsolete"),
            1);

  addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Tick Done");
  // Timer has "delay" again, but now Lamp has lost "level". Both wires end there, and a
  // destination property counts for set and copy wires alike, hence two deletions.
  addLogic("Lamp", "on/n/n", "Lit");
  EXPECT_EQ(reload(), "");
  EXPECT_EQ(logCount("deleted because component Lamp's property level is obsolete"), 2);
}

TEST_F(ObsoleteTest, EventsAndVanishedClasses) {
  addWire("w", "Tick", "level", 'c', "delay");
  addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Tick");  // lost Done, not the wire's event
  EXPECT_EQ(reload(), "w");
  // The missing event is reported for the class as a whole, whether or not a wire uses it.
  EXPECT_EQ(logCount("Component Timer no longer has event 'Done' -- any wires from this event will be deleted"), 1);

  // This time the event that the wire uses is the one that went.
  addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Done");
  EXPECT_EQ(reload(), "");
  EXPECT_EQ(logCount("Wire w from Timer1.Tick to Lamp1.level deleted because component Timer's event Tick is "
                     "obsolete"),
            1);

  removePrototype("Timer");
  removePrototype("Lamp");
  EXPECT_EQ(reload(), "");
  EXPECT_EQ(logCount("Component 'Timer' not found while reloading vehicle -- component not loaded, its wires "
                     "deleted"),
            1);
  // Both ends have vanished, yet the wire is reported once, with the source class as the reason.
  EXPECT_EQ(logCount("deleted because"), 1);
  EXPECT_EQ(logCount("Wire w from Timer1.Tick to Lamp1.level deleted because component Timer is obsolete"), 1);
  EXPECT_EQ(mLoaded->getComponentCount(), 0);

  // Lamp returns without "level", so the wire is now broken at both ends for different reasons;
  // again only the missing source class is named.
  addLogic("Lamp", "on/n/n", "Lit");
  EXPECT_EQ(reload(), "");
  EXPECT_EQ(logCount("deleted because component Timer is obsolete"), 1);
  EXPECT_EQ(logCount("deleted because"), 1);
}

TEST_F(ObsoleteTest, EveryDroppedWireIsToldToThePlayerInDocumentOrder) {
  addWire("w1", "Tick", "level", 'c', "delay");
  addWire("keep", "Done", "on", 's');
  addWire("w2", "Tick", "on", 's');
  addWire("w3", "Tick", "level", 's');
  // Tick disappears. Three wires start from it, while "keep" starts from Done and stays.
  addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Done");
  // Throws away events queued before the reload, so that the six counted below belong to the
  // deletions.
  takeEvents();
  EXPECT_EQ(reload(), "keep");
  std::vector<std::string> deleted;
  for (const std::string& line : mLog.lines()) {
    // Cuts the message down to its start: "Wire w1 from Timer1.Tick to ..." becomes "Wire w1".
    if (line.find("deleted because") != std::string::npos) deleted.push_back(line.substr(0, line.find(" from")));
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"Wire w1", "Wire w2", "Wire w3"}));
  const std::vector<Event> events = takeEvents();
  ASSERT_EQ(events.size(), 6u);
  const char* texts[] = {"gone w1 Timer1.Tick Lamp1.level event of Timer", "gone w2 Timer1.Tick Lamp1.on event of Timer",
                         "gone w3 Timer1.Tick Lamp1.level event of Timer"};
  // Each dropped wire sends a console text followed by a help selection, so wire i owns events 2i
  // and 2i + 1; w2, for example, has events 2 and 3. All console texts differ, while the help
  // event is the same each time.
  for (size_t i = 0; i < 3; ++i) {
    const Event& console = events[2 * i];
    const Event& help = events[2 * i + 1];
    EXPECT_EQ(console.type, EvDoDisplayConsoleString);
    EXPECT_EQ(console.i, 8);
    EXPECT_EQ(console.s, texts[i]);
    EXPECT_EQ(console.sender, "");
    EXPECT_EQ(help.type, EvHelpSelection);
    EXPECT_EQ(help.sender, "DeletedWires");
    EXPECT_EQ(help.s, "DeletedWires");
    EXPECT_EQ(help.i, 0);
  }
}

TEST_F(ObsoleteTest, AClassReportedTwiceKeepsOneEntry) {
  addComponent(mSource, "Timer");  // a second timer stores the same events
  addWire("w", "Tick", "level", 'c', "delay");
  addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9", "Done");
  EXPECT_EQ(reload(), "");
  // Both timers are checked on loading, so the message appears twice, but the single wire is still
  // deleted once.
  EXPECT_EQ(logCount("no longer has event 'Tick'"), 2);
  EXPECT_EQ(logCount("deleted because"), 1);

  Obsolete obsolete;
  EXPECT_TRUE(obsolete.isEmpty());
  obsolete.reportMissingEvent("Timer", "Tick");
  // The repeated report must not add a second "Tick"; the property reported next goes to the same
  // class entry without changing its event count.
  obsolete.reportMissingEvent("Timer", "Tick");
  obsolete.reportMissingProperty("Timer", "delay");
  ASSERT_NE(obsolete.find("Timer"), nullptr);
  EXPECT_EQ(obsolete.find("Timer")->obsoleteEvents.size(), 1u);
  EXPECT_TRUE(obsolete.find("Timer")->componentFound);
  EXPECT_EQ(obsolete.find("Lamp"), nullptr);
}

}  // namespace
}  // namespace qvtest
