/*
 * Checks component proxies in their two roles: as a class's prototype in the catalogue, and as a
 * component made from a copy or read from a stored list. The storing tests write a proxy with
 * toDictionary(), pass it through throughFile() and build a second proxy from the list that comes
 * out. That constructor looks the class up by name, so the prototype must be in the catalogue
 * first, and changes made to it between writing and reading show up in the result. What the class
 * no longer offers goes into the shared mObsolete record and the log, which the tests then
 * inspect.
 */
#include "event/EventTypes.h"
#include "support/AssertHooks.h"
#include "wiring/InvalidComponent.h"
#include "wiring/LogicalProxy.h"
#include "wiring/Obsolete.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/support/WiringFixture.h"

#include <memory>

namespace {

using qvtest::WiringTest;

// Adds to the wiring fixture a way to make named components and a record for the reading
// constructors to fill. GoogleTest builds a new fixture object for each test, so the record starts
// out fresh.
class ComponentProxyTest : public WiringTest {
protected:
  // A component of the class as a vehicle holds it: a copy of the prototype
  // with an instance name of its own.
  template <class Proxy>
  Proxy instanceOf(const Proxy& prototype, const std::string& name) {
    // Copying a proxy copies its ID too, so without assignNewID() the component and its prototype
    // would share one.
    Proxy proxy(prototype);
    proxy.assignNewID();
    proxy.setName(name);
    return proxy;
  }
  // Passed to every reading constructor here; it gathers vanished classes, properties and events
  // by class name.
  Obsolete mObsolete;
};

TEST_F(ComponentProxyTest, PropertiesKeepTheirPlaceWhateverTheParse) {
  // The middle entry has a type letter that is not recognised. It still takes index 1, so "fire"
  // stays at index 2, and the run of spaces before it adds no empty entry.
  LogicalProxy& prototype = mCatalog.addLogical("Timer", "speed/f/s/5/0/100 bad/x/s   fire/n/n", "tick done");
  ASSERT_EQ(prototype.getNumProperties(), 3);
  EXPECT_TRUE(prototype.getProperty(1).isUnknownType());
  // Three properties are held, but the unknown one is not counted as visible.
  EXPECT_EQ(prototype.getNumVisibleProperties(), 2);
  EXPECT_TRUE(prototype.hasWritableProperty());
  EXPECT_EQ(prototype.findProperty("fire"), &prototype.getProperty(2));
  EXPECT_EQ(prototype.findProperty("Fire"), nullptr) << "names match exactly";
  const qvtest::ListFile file = qvtest::throughFile(prototype.toDictionary());
  // The unknown property is left out of the stored list, so indices in the file can differ from
  // those in memory; properties are matched by name instead.
  EXPECT_EQ(file.printed.find("properties")->signature(), "speed:l fire:l");
  EXPECT_EQ(file.printed.find("events")->signature(), "name:s name:s");
  EXPECT_EQ(prototype.getEventIndex("done"), 1);
  EXPECT_EQ(prototype.getEventIndex("never"), -1);
}

TEST_F(ComponentProxyTest, EventNamesAreIceIdentifiers) {
  LogicalProxy proxy;
  // Only "tick" and "done" survive. "2fast" starts with a digit, "go-now" contains a hyphen, and
  // "end" is refused although it is all letters. Each dropped name gives one log line, hence the
  // count of three; the double space gives none.
  proxy.setEventNames("tick  2fast end go-now done");
  EXPECT_EQ(proxy.getEvents(), (std::vector<std::string>{"tick", "done"}));
  EXPECT_EQ(logCount("ComponentProxy::setEventNames("), 3) << mLog.text();
  EXPECT_EQ(logCount("Warn: ComponentProxy::setEventNames(go-now): invalid event name dropped"), 1);
}

TEST_F(ComponentProxyTest, ABadEventIndexGivesAnEmptyName) {
  LogicalProxy& proxy = mCatalog.addLogical("Timer", "", "tick");
  EXPECT_EQ(proxy.getEventNum(0), "tick");
  // With one event, 0 is the only valid index. Both the index below and the one past the end
  // answer with an empty name, and the log line quotes the index asked for and the number of
  // events.
  EXPECT_EQ(proxy.getEventNum(-1), "");
  EXPECT_EQ(proxy.getEventNum(1), "");
  EXPECT_EQ(logCount("ComponentProxy::getEventNum(-1): Index probably invalid (this proxy has only 1 events)."), 1)
      << mLog.text();
}

TEST_F(ComponentProxyTest, ABadPropertyIndexIsAnAssertionAndAnswersAHiddenProperty) {
  LogicalProxy& proxy = mCatalog.addLogical("Timer", "speed/f/s/5/0/100");
  qvtest::AssertRecorder asserts;
  // The list has one property, so index 3 fails the range assertion. The call must still return a
  // reference, and what it refers to is a property of unknown type.
  ComponentProperty& none = proxy.getProperty(3);
  EXPECT_TRUE(asserts.fired("(0 <= n) && (n < static_cast<int>(mProperties.size()))"));
  EXPECT_TRUE(none.isUnknownType());
  // Renaming the fallback must not leak into later answers: the next bad index gives an empty name
  // again, not "changed".
  none.setName("changed");
  EXPECT_EQ(proxy.getProperty(-1).getName(), "") << "each answer starts as a default property";
  const LogicalProxy& reading = proxy;
  EXPECT_TRUE(reading.getProperty(7).isUnknownType());
  // One assertion for each bad index: 3, -1 and 7. The last goes through the const overload, which
  // has to keep the same rule.
  EXPECT_EQ(asserts.count(), 3u);
}

TEST_F(ComponentProxyTest, ANegativeCostIsAnErrorLineAndStored) {
  qvtest::AssertRecorder asserts;
  LogicalProxy proxy;
  proxy.setClassName("Cheap");
  proxy.setPointCost(-4);
  // The negative value is kept as given, neither clamped to zero nor ignored; the log line naming
  // the broken condition is the only sign of it.
  EXPECT_EQ(proxy.getPointCost(), -4);
  EXPECT_EQ(asserts.count(), 0u) << "the game must not stop for a script's cost";
  EXPECT_EQ(logCount("newPointCost >= 0"), 1) << mLog.text();
}

TEST_F(ComponentProxyTest, CopiesShareTheIdAndEqualityIsByNames) {
  LogicalProxy& prototype = mCatalog.addLogical("Timer");
  LogicalProxy copy(prototype);
  // A plain copy keeps the ID, so code that needs a separate component has to call assignNewID()
  // itself.
  EXPECT_EQ(copy.getID(), prototype.getID());
  copy.assignNewID();
  EXPECT_NE(copy.getID(), prototype.getID());
  EXPECT_TRUE(copy == prototype) << "the ID is not compared";
  // A different instance name is enough to make two proxies of one class unequal.
  copy.setName("Timer2");
  EXPECT_FALSE(copy == prototype);
  // The file name is built from the class name, not the instance name: the prototype is still
  // "Timer.vmf", and setting the class to "Engine" gives "Engine.vmf".
  EXPECT_EQ(prototype.getVMFFileName(), "Timer.vmf");
  LogicalProxy engine;
  engine.setClassName("Engine");
  EXPECT_EQ(engine.getVMFFileName(), "Engine.vmf");
  LogicalProxy other;
  EXPECT_NE(other.getID(), engine.getID()) << "every new proxy takes a new ID";
}

TEST_F(ComponentProxyTest, TheTwoKindsAnswerForThemselves) {
  LogicalProxy logic;
  // A logical component has no weight: the setter is accepted but the getter still answers 0.
  logic.setWeight(12);
  EXPECT_EQ(logic.getWeight(), 0);
  EXPECT_EQ(logic.getTypeLetter(), 'L');
  EXPECT_EQ(logic.getFacingAngle(), 0.0f);
  EXPECT_EQ(logic.getAddedEventType(), EvLogicalComponentAdded);
  EXPECT_EQ(logic.getRemovedEventType(), EvLogicalComponentRemoved);
  PhysicalProxy body;
  EXPECT_EQ(body.getTypeLetter(), 'P');
  EXPECT_EQ(body.getFacing(), 'n');
  EXPECT_EQ(body.getAddedEventType(), EvPhysicalComponentAdded);
  EXPECT_EQ(body.getRemovedEventType(), EvPhysicalComponentRemoved);
  // Angles grow in quarter turns in the order n, w, s, e. A letter outside these four, such as
  // 'q', answers 0 like north.
  const struct {
    char facing;
    float angle;
  } facings[] = {{'n', 0.0f}, {'w', 90.0f}, {'s', 180.0f}, {'e', 270.0f}, {'q', 0.0f}};
  for (const auto& f : facings) {
    body.setFacing(f.facing);
    EXPECT_EQ(body.getFacingAngle(), f.angle) << f.facing;
  }
}

TEST_F(ComponentProxyTest, ACloneCopiesEverythingOfItsKind) {
  PhysicalProxy& prototype = mCatalog.addPhysical("Gun", 0.1f, 0.15f, "", "", 9, "gun.cob");
  prototype.setFacing('s');
  prototype.setHeight(0.25f);
  // The clone is made through the base interface and belongs to the caller, so the unique_ptr
  // deletes it. The cast shows that the copy is a full PhysicalProxy, not just its base part.
  std::unique_ptr<ComponentProxy> base(prototype.clone());
  const auto* copy = dynamic_cast<PhysicalProxy*>(base.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getFacing(), 's');
  // Footprint units are 0.05 wide: 0.1 / 0.05 gives 2 and 0.15 / 0.05 gives 3.
  EXPECT_EQ(copy->getAttachPointSet().getXUnits(), 2);
  EXPECT_EQ(copy->getAttachPointSet().getYUnits(), 3);
  EXPECT_EQ(copy->getHeight(), 0.25f);
  EXPECT_EQ(copy->getWeight(), 9);
  EXPECT_EQ(copy->getModelName(), "gun.cob");
  // Cloning follows the copy rule: the ID is carried over, not renewed.
  EXPECT_EQ(copy->getID(), prototype.getID());
  std::unique_ptr<ComponentProxy> logic(mCatalog.addLogical("And").clone());
  EXPECT_NE(dynamic_cast<LogicalProxy*>(logic.get()), nullptr);
}

TEST_F(ComponentProxyTest, AStoredComponentTakesTheClassAndItsOwnValues) {
  LogicalProxy& prototype = mCatalog.addLogical("Timer", "speed/f/s/5/0/100 label/s/t/hi", "tick");
  prototype.setPointCost(30);
  prototype.setPriority(4);
  // The component is copied from the prototype here, so the changes made to the prototype below do
  // not reach it.
  LogicalProxy saved = instanceOf(prototype, "Timer1");
  saved.setPosition(1.5f, -2.0f);
  saved.setPanelPosition(300.0f, 120.5f);
  saved.findProperty("speed")->setInitialValue("150", false);  // refused: stays 5
  // The quotes inside the value must survive being written as a quoted string and parsed again.
  saved.findProperty("label")->setInitialValue("a \"quoted\" label", false);
  const qvtest::ListFile file = qvtest::throughFile(saved.toDictionary());

  // The class has changed since: new cost, range and default.
  prototype.setPointCost(35);
  // Only the default of "speed" moves, from 5 to 9. The read component must then show both
  // numbers: its own stored 5 as the initial value and the class's 9 as the default.
  prototype.setPropertyStrings("speed/f/s/9/0/100 label/s/t/hi");
  const LogicalProxy read(file.list, mObsolete);
  EXPECT_EQ(read.getName(), "Timer1");
  EXPECT_EQ(read.getClassName(), "Timer");
  EXPECT_EQ(read.getID(), saved.getID());
  EXPECT_EQ(read.getX(), 1.5f);
  EXPECT_EQ(read.getY(), -2.0f);
  EXPECT_EQ(read.getPanelX(), 300.0f);
  EXPECT_EQ(read.getPanelY(), 120.5f);
  EXPECT_TRUE(read.isPlaced());
  EXPECT_FALSE(read.isSelected());
  EXPECT_EQ(read.getPointCost(), 35) << "the class's current cost";
  EXPECT_EQ(read.getPriority(), 4);
  EXPECT_EQ(read.getDescription(), "The Timer.");
  EXPECT_EQ(read.findProperty("speed")->getInitialValue(), "5");
  EXPECT_EQ(read.findProperty("speed")->getDefaultValue(), "9");
  EXPECT_EQ(read.findProperty("label")->getInitialValue(), "a \"quoted\" label");
  // Every stored property and event still exists in the class, so nothing is recorded.
  EXPECT_TRUE(mObsolete.isEmpty());
}

TEST_F(ComponentProxyTest, AStoredValueBeyondTheRangeIsClamped) {
  LogicalProxy& prototype = mCatalog.addLogical("Timer", "speed/f/s/5/0/100");
  // The list is written by hand because setInitialValue() would refuse 150, as the test above
  // shows. Reading is more lenient: 150 lies above the maximum of 100 and becomes 100.
  const Kintrovash::List entry =
      qvtest::readListText("(name => \"T\", class => \"Timer\", properties => (speed => (name => \"speed\", "
                           "initialValue => \"150\")))");
  const LogicalProxy read(entry, mObsolete);
  EXPECT_EQ(read.findProperty("speed")->getInitialValue(), "100");
  // The clamped value belongs to the component alone; the prototype keeps its own 5.
  EXPECT_EQ(prototype.findProperty("speed")->getInitialValue(), "5");
}

TEST_F(ComponentProxyTest, WhatTheClassLostIsRecordedOnceAndTheComponentLoads) {
  mCatalog.addLogical("Timer", "speed/f/s/5/0/100", "tick");
  const Kintrovash::List entry = qvtest::readListText(
      "(name => \"T\", class => \"Timer\", properties => (gone => (name => \"gone\", initialValue => \"1\"), "
      "speed => (name => \"speed\", initialValue => \"7\")), events => (name => \"tick\", name => \"boom\"))");
  const LogicalProxy read(entry, mObsolete);
  EXPECT_EQ(read.findProperty("speed")->getInitialValue(), "7");
  // The event "boom" is dropped while "tick" stays, so a component with outdated parts still loads
  // with the rest.
  EXPECT_EQ(read.getEvents(), std::vector<std::string>{"tick"});
  const ObsoleteRecord* record = mObsolete.find("Timer");
  ASSERT_NE(record, nullptr);
  // The class itself exists, which separates this record from that of a vanished class.
  EXPECT_TRUE(record->componentFound);
  EXPECT_EQ(record->obsoleteProps, std::set<std::string>{"gone"});
  EXPECT_EQ(record->obsoleteEvents, std::set<std::string>{"boom"});
  // Comparing the whole log also shows that nothing else was written. Events are reported before
  // properties, although the stored entry lists the properties first.
  EXPECT_EQ(mLog.text(),
            "Component Timer no longer has event 'boom' -- any wires from this event will be deleted\n"
            "Component Timer no longer has property 'gone' -- any wires to or from this property will be deleted\n");
}

TEST_F(ComponentProxyTest, AVanishedClassIsRecordedAndThrown) {
  const Kintrovash::List entry = qvtest::readListText("(name => \"R1\", class => \"Radar\")");
  // A try block is used here, not EXPECT_THROW, because the exception's class name is checked as
  // well.
  try {
    const LogicalProxy read(entry, mObsolete);
    FAIL() << "a vanished class loads";
  } catch (const InvalidComponent& e) {
    EXPECT_EQ(e.getClassName(), "Radar");
  }
  ASSERT_NE(mObsolete.find("Radar"), nullptr);
  EXPECT_FALSE(mObsolete.find("Radar")->componentFound);

  // With no catalogue installed every class has vanished.
  ComponentCatalog* installed = ComponentCatalog::install(nullptr);
  // The class is added to a catalogue that is not installed, so the lookup still fails. Putting
  // the old catalogue back makes the same entry load.
  mCatalog.addLogical("Radar");
  EXPECT_THROW(LogicalProxy(entry, mObsolete), InvalidComponent);
  ComponentCatalog::install(installed);
  EXPECT_NO_THROW(LogicalProxy(entry, mObsolete));
}

TEST_F(ComponentProxyTest, MissingTermsReadAsZeroAndTheComponentCountsAsPlaced) {
  mCatalog.addLogical("And");
  // The stored "placed" term is 0, yet the component reads as placed. A missing ID reads as 0 and
  // is not replaced by a new one.
  const LogicalProxy read(qvtest::readListText("(class => \"And\", placed => 0)"), mObsolete);
  EXPECT_EQ(read.getX(), 0.0f);
  EXPECT_EQ(read.getY(), 0.0f);
  EXPECT_EQ(read.getPanelX(), 0.0f);
  EXPECT_EQ(read.getPanelY(), 0.0f);
  EXPECT_EQ(read.getID(), 0);
  EXPECT_EQ(read.getName(), "");
  EXPECT_TRUE(read.isPlaced());
}

TEST_F(ComponentProxyTest, APhysicalComponentTakesFootprintWeightAndModelFromItsClass) {
  PhysicalProxy& prototype = mCatalog.addPhysical("Gun", 0.1f, 0.05f, "", "fired", 5, "gun.cob");
  PhysicalProxy saved = instanceOf(prototype, "Gun1");
  saved.setFacing('w');
  saved.setHeight(0.3f);
  const qvtest::ListFile file = qvtest::throughFile(saved.toDictionary());
  // These three changes come after the component was written. Weight, model and footprint must
  // follow the class (0.15 / 0.05 gives 3 units), while facing and height stay the component's
  // own.
  prototype.setWeight(7);
  prototype.setModelName("gun2.cob");
  prototype.setAttachPointSet(AttachPointSet(0.15f, 0.05f, math::Point()));
  const PhysicalProxy read(file.list, mObsolete);
  EXPECT_EQ(read.getWeight(), 7);
  EXPECT_EQ(read.getModelName(), "gun2.cob");
  EXPECT_EQ(read.getAttachPointSet().getXUnits(), 3);
  EXPECT_EQ(read.getFacing(), 'w');
  EXPECT_FLOAT_EQ(read.getHeight(), 0.3f);
  EXPECT_EQ(mLog.text(), "");
}

TEST_F(ComponentProxyTest, AFacingIsOneOfFourLetters) {
  mCatalog.addPhysical("Gun", 0.05f, 0.05f);
  // Only the first letter of a stored string counts, so "south" reads as 's'. An empty string, an
  // unknown letter, a missing term and a number all fall back to 'n' with a warning.
  const struct {
    const char* stored;
    char facing;
    bool warned;
  } cases[] = {{"(class => \"Gun\", name => \"G\", facing => \"e\")", 'e', false},
               {"(class => \"Gun\", name => \"G\", facing => \"south\")", 's', false},
               {"(class => \"Gun\", name => \"G\", facing => \"\")", 'n', true},
               {"(class => \"Gun\", name => \"G\", facing => \"x\")", 'n', true},
               {"(class => \"Gun\", name => \"G\")", 'n', true},
               {"(class => \"Gun\", name => \"G\", facing => 101)", 'n', true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The log is emptied for each case, so the count below covers just that one.
    mLog.clear();
    const PhysicalProxy read(qvtest::readListText(c.stored), mObsolete);
    EXPECT_EQ(read.getFacing(), c.facing);
    EXPECT_EQ(read.getFacingAngle(), c.facing == 'e' ? 270.0f : c.facing == 's' ? 180.0f : 0.0f);
    EXPECT_EQ(logCount("Warn: PhysicalProxy: component G has no facing"), c.warned ? 1 : 0) << mLog.text();
  }
}

TEST_F(ComponentProxyTest, ALogicClassIsNoPhysicalComponent) {
  mCatalog.addLogical("Timer");
  const Kintrovash::List entry = qvtest::readListText("(name => \"T\", class => \"Timer\", facing => \"n\")");
  EXPECT_THROW(PhysicalProxy(entry, mObsolete), InvalidComponent);
  // The general lookup finds the class and the physical lookup then does not. The component is
  // therefore refused and recorded as not found, although a logical class of that name exists.
  EXPECT_EQ(mCatalog.proxyLookups(), 1);
  EXPECT_EQ(mCatalog.physicalLookups(), 1);
  ASSERT_NE(mObsolete.find("Timer"), nullptr);
  EXPECT_FALSE(mObsolete.find("Timer")->componentFound);
}

TEST_F(ComponentProxyTest, TheDescriptionListsTheConfigurableProperties) {
  LogicalProxy& proxy =
      mCatalog.addLogical("Timer", "bad/x/s speed/f/s/5/0/100 fire/n/n power/f/s/$!$1/0/2 label/s/t/hi");
  proxy.setName("T1");
  // The "bad", "fire" and "power" entries do not appear. Numbers are shown bare and strings in
  // single quotes.
  EXPECT_EQ(proxy.getDescriptionText(), "[T1] speed: 5; label: 'hi';");
}

TEST_F(ComponentProxyTest, CopyWiresNeedAWritablePropertyOfAKindThatTakesTheValue) {
  LogicalProxy& numbers = mCatalog.addLogical("Counter", "count/i/r");
  LogicalProxy& text = mCatalog.addLogical("Display", "label/s/t/x");
  LogicalProxy& gauge = mCatalog.addLogical("Gauge", "level/f/s/0/0/1");
  // The source property may be read-only: "count" is, and it can still feed "label". Only the
  // destination has to be writable.
  EXPECT_TRUE(numbers.canWireCopyTo(text)) << "a number goes into a string";
  EXPECT_FALSE(text.canWireCopyTo(gauge)) << "a string goes into no number";
  EXPECT_FALSE(gauge.canWireCopyTo(numbers)) << "a read-only property takes no wire";
  EXPECT_FALSE(numbers.hasWritableProperty());
}

}  // namespace
