/*
 * Checks the document form of a whole WiringState: which terms are written and in what order,
 * which entries the reader accepts, how it repairs names, and whether a vehicle survives loading
 * and saving. Written documents are compared with the key tables in WiringKeys, so a term added on
 * one side only makes the test fail. Reading is tested in two ways, with hand-written list text
 * passed to read() and with a vehicle file opened by loadVehicle.
 */
#include "WiringStateSupport.h"

#include "wiring/WiringKeys.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qvtest {
namespace {

class WiringDocumentTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    // "hidden" has a type the program does not know, to show that it is left out on saving.
    // Priority 3 is there to be told apart from the 9 that one of the documents below claims.
    mCatalog.addLogical("Timer", "delay/f/s/1/0/10 reset/n/n hidden/x/s", "Tick Done").setPriority(3);
    addLogic("Lamp", "level/f/s/0/0/1 on/n/n", "Lit");
    addPhysical("Gun", "power/f/s/5/0/10 fire/n/n", "Shot");
    mFiles.write("text/codegen.mac", "&.name\n");
  }

  // The names of a printed entry's terms, in order.
  static std::string names(const PrintedTerm& entry) {
    std::string text;
    for (const PrintedTerm& term : entry.terms) text += (text.empty() ? "" : " ") + term.name;
    return text;
  }
  // The expected counterpart of the function above, for part of a key table. The extra check
  // against N lets a caller pass only a start: from 1 with the default count, the loop still ends
  // at the last key.
  template <size_t N>
  static std::string names(const std::array<WiringKeys::Key, N>& keys, size_t from = 0, size_t count = N) {
    std::string text;
    for (size_t i = from; i < from + count && i < N; ++i) text += (text.empty() ? "" : " ") + std::string(keys[i].name);
    return text;
  }

  // Loads the text into a new state kept in mRead. The returned reference is valid only until the
  // next call, which replaces that state.
  WiringState& read(const std::string& text) {
    mRead = std::make_unique<WiringState>();
    mRead->fromDictionary(readListText(text));
    return *mRead;
  }

  std::unique_ptr<WiringState> mRead;
};

TEST_F(WiringDocumentTest, TheRootEntryAndTheWireEntryInTheirOrder) {
  // The host's user and category come out as the root terms "user" and "group".
  mHost.mUser = "ann";
  mHost.mCategory = "Arena";
  WiringState state;
  state.setName("Scout");
  state.setExtends("Chassis");
  const int timer = addComponent(state, "Timer")->getID();
  const int lamp = addComponent(state, "Lamp")->getID();
  LogicalWire* wire = state.addWire(timer, lamp, 'c');
  wire->setName("glow");
  wire->setWireColor(4);
  state.addWire(lamp, timer, 's')->setName("plain");

  ListFile file = throughFile(state.toDictionary());
  EXPECT_EQ(names(file.printed), names(WiringKeys::kRootEntry, 1));  // no debugging term when clear
  EXPECT_EQ(file.printed.find("user")->text, "ann");
  EXPECT_EQ(file.printed.find("group")->text, "Arena");
  EXPECT_EQ(names(*file.printed.find("dontcarelist")), names(WiringKeys::kDontCareEntry));
  const PrintedTerm& wires = *file.printed.find("wires");
  ASSERT_EQ(wires.terms.size(), 2u);
  EXPECT_EQ(wires.terms[0].name, "glow");
  // The coloured wire has all the keys of the table, with wirecolor as the last one; the plain
  // wire has just the 17 before it.
  EXPECT_EQ(names(wires.terms[0]), names(WiringKeys::kWireEntry));
  EXPECT_EQ(names(wires.terms[1]), names(WiringKeys::kWireEntry, 0, 17));  // colour 0: no wirecolor
  EXPECT_EQ(wires.terms[0].find("sourceObj")->text, "Timer1");
  // A property of unknown type is not written.
  const PrintedTerm& components = *file.printed.find("components");
  ASSERT_EQ(components.terms.size(), 2u);
  EXPECT_EQ(names(*components.terms[0].find("properties")), "delay reset");

  // The debugging flag is the first root term, which is why the comparison above started at key 1
  // and this one covers the whole table.
  state.setDebugging(true);
  file = throughFile(state.toDictionary());
  EXPECT_EQ(names(file.printed), names(WiringKeys::kRootEntry));
  EXPECT_EQ(file.printed.terms[0].text, "1");
  WiringState back;
  back.fromDictionary(file.list);
  EXPECT_TRUE(back.isDebugging());
  EXPECT_FALSE(read("(name => \"Scout\")").isDebugging());
}

TEST_F(WiringDocumentTest, WhatTheReaderTakesAndWhatItLeaves) {
  WiringState& state = read(
      "(name => \"Scout\", components => ("
      "a => (name => \"A\", class => \"Timer\", type => \"l\", id => 1),"
      "b => (name => \"B\", class => \"Timer\", type => \"Lx\", id => 2),"
      "c => (name => \"C\", class => \"Gun\", type => \"P\", id => 3),"
      "d => (name => \"D\", class => \"Timer\", type => \"L\", id => 4, priority => 9)),"
      "wires => (renamed => (name => \"glow\", wireType => \"s\", sourceID => 4, destID => 4, wirecolor => 2,"
      " ctime => 77, destProp => \"reset\")))");
  ASSERT_EQ(state.getComponentCount(), 1);  // only the exact "L"; physical ones come from grids
  const WiringState& readOnly = state;
  EXPECT_EQ(readOnly.getProxy(0)->getName(), "D");
  EXPECT_EQ(readOnly.getProxy(0)->getPriority(), 3);  // from the catalogue, not the file
  ASSERT_EQ(state.getWireCount(), 1);
  // The name comes from the term inside the entry, not from the key "renamed" that the entry is
  // filed under.
  EXPECT_EQ(readOnly.getWire(0).getName(), "glow");
  EXPECT_EQ(readOnly.getWire(0).getWireColor(), 2);
  EXPECT_EQ(state.getState(), WiringState::Clean);  // renumbering comes with load
}

TEST_F(WiringDocumentTest, NamesThatAreNoIdentifiersAreRenamedSoTheVehicleStillSaves) {
  WiringState& state = read(
      "(name => \"Scout\", components => (T => (name => \"T  \", class => \"Timer\", type => \"L\", id => 1),"
      "U => (name => \"T__\", class => \"Timer\", type => \"L\", id => 2)),"
      "wires => (w => (name => \"two words\", sourceID => 1, destID => 2), v => (name => \"\", sourceID => 2,"
      " destID => 1)))");
  const WiringState& readOnly = state;
  // The two trailing blanks become underscores, giving "T__". The second component already has
  // that name, so a number is added. The later component, valid from the start, keeps its own
  // name.
  EXPECT_EQ(readOnly.getProxy(0)->getName(), "T__1");
  EXPECT_EQ(readOnly.getProxy(1)->getName(), "T__");
  EXPECT_EQ(readOnly.getWire(0).getName(), "two_words");
  // An empty wire name has no characters to repair and gets a fixed replacement.
  EXPECT_EQ(readOnly.getWire(1).getName(), "Unknown");
  EXPECT_TRUE(mLog.contains("WiringState: component T   is no identifier, renamed T__1\n"));
  // Renaming counts as a change, so a state that was only read is dirty already.
  EXPECT_TRUE(state.isDirty());
  std::ostringstream errors;
  EXPECT_TRUE(state.save(errors)) << errors.str();
}

TEST_F(WiringDocumentTest, AVehicleReadBackIsTheSameWithNewIDs) {
  APGridList grid = makeGrid(0.3f, 0.2f);
  PhysicalProxy gun(*dynamic_cast<const PhysicalProxy*>(findPrototype("Gun")));
  gun.setName("Gun1");
  // The IDs 31 and 32 are what the wire built below refers to.
  gun.setID(31);
  ASSERT_TRUE(gun.findProperty("power")->setInitialValue("8", true));
  ASSERT_TRUE(grid.placeComponent(0.0f, 0.0f, gun));
  LogicalProxy timer(*dynamic_cast<const LogicalProxy*>(findPrototype("Timer")));
  timer.setName("Clock");
  timer.setID(32);
  ASSERT_TRUE(timer.findProperty("delay")->setInitialValue("2.5", true));
  Kintrovash::List components;
  components.addList("Gun1", gun.toDictionary());
  components.addList("Clock", timer.toDictionary());
  Kintrovash::List wires;
  WiringState unrelated;  // the wire's ends are looked up in the document
  // The state passed here has no components, so the IDs alone can lead the loaded wire back to
  // Clock and Gun1.
  LogicalWire wire(32, 31, &unrelated);
  wire.setName("shoot");
  wire.setWireType('s');
  wires.addList("shoot", wire.save());
  Kintrovash::List document;
  document.addString("name", "Scout");
  document.addList("components", components);
  document.addList("wires", wires);
  document.addList("gridlist", grid.toDictionary());
  // The file name must match the vehicle name that loadVehicle is given below.
  mFiles.write("Vehicles/Scout.wst", throughFile(document).text);

  std::ostringstream errors;
  WiringState first;
  ASSERT_TRUE(first.loadVehicle("Scout", errors)) << errors.str();
  // Saves over the hand-built file, so the second state reads what the program itself wrote.
  // Running the same checks on both states shows that nothing is lost on the way.
  ASSERT_TRUE(first.save(errors)) << errors.str();
  WiringState second;
  ASSERT_TRUE(second.loadVehicle("Scout", errors)) << errors.str();
  for (const WiringState* state : {&first, &second}) {
    const WiringState& readOnly = *state;
    // Two, not three: the gun is present both in "components" and on the grid but is loaded once,
    // from the grid.
    ASSERT_EQ(readOnly.getComponentCount(), 2);
    EXPECT_EQ(readOnly.getProxy(0)->getName(), "Gun1");
    EXPECT_EQ(readOnly.getProxy(0)->findProperty("power")->getInitialValue(), "8");
    EXPECT_EQ(readOnly.getProxy(1)->findProperty("delay")->getInitialValue(), "2.5");
    EXPECT_EQ(readOnly.getGridList().getComponentCount(), 1);
    ASSERT_EQ(readOnly.getWireCount(), 1);
    EXPECT_EQ(readOnly.getWire(0).getSourceName(), "Clock");
    EXPECT_EQ(readOnly.getWire(0).getDestName(), "Gun1");
  }
  // A physical component is written twice, in "components" and on its grid.
  const ListFile saved = throughFile(first.toDictionary());
  const PrintedTerm& written = *saved.printed.find("components");
  EXPECT_EQ(names(written), "Gun1 Clock");
  EXPECT_EQ(written.terms[0].find("type")->text, "P");
  const PrintedTerm& grids = *saved.printed.find("gridlist");
  ASSERT_EQ(grids.terms.size(), 1u);
  EXPECT_EQ(grids.terms[0].find("complist")->terms.size(), 1u);
  // Both states come from the same vehicle and exist at the same time, yet share no IDs, because
  // loading renumbers components and wires. The wire ends checked above show that the references
  // were renumbered along with them.
  EXPECT_NE(static_cast<const WiringState&>(first).getProxy(0)->getID(),
            static_cast<const WiringState&>(second).getProxy(0)->getID());
  EXPECT_NE(static_cast<const WiringState&>(first).getWire(0).getID(),
            static_cast<const WiringState&>(second).getWire(0).getID());
}

}  // namespace
}  // namespace qvtest
