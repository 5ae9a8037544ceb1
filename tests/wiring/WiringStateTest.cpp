/*
 * Checks a WiringState through its public calls: when it becomes dirty, how names are made unique,
 * how indexes run over physical and logical components, and which wires a removal holds back. The
 * tests build their states from the prototypes registered in SetUp, so a class name used in a test
 * must match one there. Reads that must not count as a change go through a const reference,
 * because the non-const accessors mark the state dirty.
 */
#include "WiringStateSupport.h"

#include "support/AssertHooks.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

class WiringStateOpsTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    addLogic("Timer", "delay/f/s/1/0/10 reset/n/n", "Tick Done");
    addLogic("Lamp", "level/f/s/0/0/1 on/n/n", "Lit");
    addPhysical("Gun", "fire/n/n", "Shot");
  }
};

TEST_F(WiringStateOpsTest, StatesAndTheAccessorsThatMarkDirty) {
  WiringState state;
  EXPECT_FALSE(state.isValid());
  EXPECT_FALSE(state.isDirty());
  EXPECT_EQ(state.getComponentCount(), 0);
  EXPECT_EQ(state.getWireCount(), 0);
  // Marking dirty has no effect on a state that is still invalid; setValid has to come first.
  state.setDirty(true);
  EXPECT_EQ(state.getState(), WiringState::Invalid);

  state.setValid();
  const int timer = addComponent(state, "Timer")->getID();
  EXPECT_TRUE(state.isDirty());
  LogicalWire* wire = state.addWire(timer, timer, 's');
  EXPECT_EQ(wire->getName(), "wire");
  EXPECT_EQ(wire->getWireType(), 's');
  EXPECT_EQ(wire->getSourceProp(), "");

  state.setDirty(false);
  const WiringState& readOnly = state;
  EXPECT_EQ(readOnly.getWire(0).getName(), "wire");
  EXPECT_NE(readOnly.getProxy(0), nullptr);
  EXPECT_NE(readOnly.getProxyByID(timer), nullptr);
  EXPECT_FALSE(state.isDirty());
  // The result is dropped on purpose: asking for a non-const wire is already enough to mark the
  // state dirty, whether or not the caller writes to it.
  state.getWire(0);
  EXPECT_TRUE(state.isDirty());
  state.setDirty(false);
  state.getProxyByID(12345);  // marks dirty even when nothing is found
  EXPECT_TRUE(state.isDirty());
  state.setDirty(false);
  state.getProxy(0);
  EXPECT_TRUE(state.isDirty());

  // Out-of-range indexes are reported; the answers are harmless.
  AssertRecorder asserts;
  // The one wire of this state has type 's', so a 'c' shows that the answer for index 3 is not
  // that wire.
  EXPECT_EQ(readOnly.getWire(3).getWireType(), 'c');
  state.getWire(-1).setName("goes nowhere");
  EXPECT_EQ(readOnly.getWire(0).getName(), "wire");
  // The recorder matches the text of the asserted condition, so rewording the assertion in
  // WiringState fails this test.
  EXPECT_TRUE(asserts.fired("(index >= 0) && (index < static_cast<int>(mWireList.size()))"));
  EXPECT_EQ(readOnly.getProxy(-1), nullptr);
  EXPECT_TRUE(asserts.fired("index >= 0"));
}

TEST_F(WiringStateOpsTest, LogicComponentsGetNamesNoComponentHas) {
  WiringState state;
  EXPECT_EQ(addComponent(state, "Timer")->getName(), "Timer1");  // never the class name
  EXPECT_EQ(addComponent(state, "Timer")->getName(), "Timer2");
  LogicalProxy lamp(*dynamic_cast<const LogicalProxy*>(findPrototype("Lamp")));
  lamp.setName("Timer1");
  lamp.assignNewID();
  // The clash is judged by name and not by class. The Lamp asks for Timer1, which a Timer holds;
  // the number is counted up past Timer2 and the Lamp becomes Timer3.
  EXPECT_EQ(state.addLogicComponent(lamp)->getName(), "Timer3");
  EXPECT_EQ(state.getLogicComponentCount(), 3);

  LogicalWire* first = state.addWire(0, 0, 'c');
  first->setName("Wire1");
  state.addWire(0, 0, 'c')->setName("Wire2");
  EXPECT_EQ(state.makeUniqueWireName("Wire1"), "Wire3");
  WiringState other;
  // This state has no components, so addWire accepts end IDs that belong to nothing.
  other.addWire(0, 0, 'c');
  EXPECT_EQ(other.makeUniqueWireName("Wire1"), "Wire1");  // "wire" is another name
  EXPECT_EQ(other.makeUniqueWireName("wire"), "wire1");
  // A taken name ending in 1000 gets a suffix instead of a higher number. In the next case 007 is
  // read as 7 and counted up, which loses the zeros: Car8. The last name is free, yet its blank
  // still becomes an underscore.
  EXPECT_EQ(state.makeUniqueName({"Car1000"}, "Car1000"), "Car1000_1");
  EXPECT_EQ(state.makeUniqueName({"Car007"}, "Car007"), "Car8");
  EXPECT_EQ(state.makeUniqueName({}, "my car"), "my_car");
}

TEST_F(WiringStateOpsTest, PhysicalComponentsComeFirst) {
  APGridList grid = makeGrid(0.3f, 0.2f);
  PhysicalProxy left(*dynamic_cast<const PhysicalProxy*>(findPrototype("Gun")));
  left.setName("Port");
  left.setID(11);
  PhysicalProxy right(left);
  right.setName("Aft");
  right.setID(12);
  ASSERT_TRUE(grid.placeComponent(-0.1f, 0.0f, left));
  ASSERT_TRUE(grid.placeComponent(0.1f, 0.0f, right));
  Kintrovash::List components;
  for (int i = 0; i < 3; ++i) {
    LogicalProxy timer(*dynamic_cast<const LogicalProxy*>(findPrototype("Timer")));
    timer.setName("T" + std::to_string(i));
    timer.setID(20 + i);
    components.addList(timer.getName(), timer.toDictionary());
  }
  Kintrovash::List document;
  // The logical components are stored ahead of the grid, so the order checked below comes from the
  // state and not from the document.
  document.addList("components", components);
  document.addList("gridlist", grid.toDictionary());
  WiringState state;
  ASSERT_TRUE(state.fromDictionary(throughFile(document).list));

  const WiringState& readOnly = state;
  // Two guns take indexes 0 and 1 and three timers 2 to 4, which makes 5 the first index past the
  // end. getLogicProxy counts the timers alone, from 0 to 2.
  ASSERT_EQ(state.getComponentCount(), 5);
  EXPECT_EQ(readOnly.getProxy(0)->getName(), "Port");
  EXPECT_EQ(readOnly.getProxy(2)->getName(), "T0");
  EXPECT_EQ(readOnly.getProxyByID(12)->getName(), "Aft");
  EXPECT_EQ(readOnly.getProxyByID(22)->getName(), "T2");
  mLog.clear();
  EXPECT_EQ(readOnly.getProxy(5), nullptr);
  EXPECT_TRUE(mLog.contains("WiringState::getProxy(5): We don't have this many proxies.\n"));
  ASSERT_NE(state.getLogicProxy(1), nullptr);
  EXPECT_EQ(state.getLogicProxy(1)->getName(), "T1");
  EXPECT_EQ(state.getLogicProxy(3), nullptr);
}

TEST_F(WiringStateOpsTest, RemovedComponentsHoldTheirWiresUntilTheNextRemoval) {
  WiringState state;
  // These are copies, so their IDs and names can still be read after the state has removed the
  // components.
  LogicalProxy first = *addComponent(state, "Timer");
  LogicalProxy second = *addComponent(state, "Timer");
  const int lamp = addComponent(state, "Lamp")->getID();
  state.addWire(first.getID(), lamp, 'c')->setName("a");
  state.addWire(second.getID(), lamp, 'c')->setName("b");
  state.addWire(lamp, first.getID(), 's')->setName("c");

  // Wires go when either end is the removed component: a starts at first and c ends there, so both
  // are held, and b stays.
  ASSERT_TRUE(state.removeLogicComponent(first));
  ASSERT_EQ(state.getWireCount(), 1);
  EXPECT_EQ(static_cast<const WiringState&>(state).getWire(0).getName(), "b");
  EXPECT_EQ(state.getHeldComponentID(), first.getID());
  EXPECT_EQ(state.getHeldWireCount(), 2);

  // The second removal replaces what was held: b is now the single held wire.
  ASSERT_TRUE(state.removeLogicComponent(second));
  EXPECT_EQ(state.getWireCount(), 0);
  EXPECT_EQ(state.getHeldComponentID(), second.getID());
  EXPECT_EQ(state.getHeldWireCount(), 1);  // a and c are gone for good

  // Same name, another class: nothing removed, yet the state is dirty.
  state.setValid();
  LogicalProxy impostor(*dynamic_cast<const LogicalProxy*>(findPrototype("Lamp")));
  impostor.setName(second.getName());
  EXPECT_FALSE(state.removeLogicComponent(impostor));
  EXPECT_TRUE(state.isDirty());
  // The component left is the Lamp, after two Timers were removed from three components.
  EXPECT_EQ(state.getLogicComponentCount(), 1);
}

}  // namespace
}  // namespace qvtest
