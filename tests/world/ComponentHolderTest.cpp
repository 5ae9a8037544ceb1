#include "WorldSystemRegistry.h"
#include "WorldTest.h"

#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "world/ArenaObject.h"
#include "world/ComponentHolder.h"
#include "world/ParentedVisible.h"
#include "world/PhysicsData.h"
#include "world/Visible.h"
#include "world/WorldScriptHost.h"

#include <memory>

namespace {

using worldtest::WorldTest;

// Both the physics data and the structure of the gun are registered under this one name.
const char kGunModel[] = "models/test-gun.cob";

// A holder that can be placed on: a Visible in the pool.
class Carrier : public Visible, public ComponentHolder {};

// The rig's machine runs HolderRig, whose fields hold the components.
class Holder : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    mRig = VirtualMachine::create();
    ASSERT_TRUE(rig().loadVMF("Tests/HolderRig.vmf"));
    // The gun covers 2 x 2 cells; the carrier has a grid of 20 x 20 cells
    // around the origin at height 0.5.
    mGunPhysics.addAttachPoints(AttachPointSet(0.1f, 0.1f, math::Point(0, 0, 0)));
    mCarrierPhysics.addAttachPoints(AttachPointSet(1.0f, 1.0f, math::Point(0, 0, 0.5f)));
    mCarrierPhysics.setOrigin(math::Point(0.25f, 0, 0));
    // The bank is handed pointers to members of the fixture, so TearDown has to clear them before
    // the fixture goes away.
    StructureBank::getInstance()->addTestPhysicsData(kGunModel, &mGunPhysics);
    // This record exists but has no attach points, which is a different case from an unknown
    // model.
    StructureBank::getInstance()->addTestPhysicsData("models/test-blob.cob", &mNoGrids);
    graphics::Structure gun;
    gun.getTopGroup().setName("gun");
    Parser::addTestModel(kGunModel, gun);
    mCarrier = new Carrier;
    // The fixture never deletes the carrier; that is left to the pool's cleanup in TearDown.
    mCarrierID = RegisterVisible(mCarrier);
    ASSERT_NE(mCarrierID, 0);
  }
  // The pool goes first, because destroying a bound holder still reaches for its mounted visibles.
  // The test data and the machine are dropped only after that.
  void TearDown() override {
    ObjectPool::cleanup();
    StructureBank::getInstance()->clearTestPhysicsData();
    Parser::clearTestModels();
    VirtualMachine::destroyByID(mRig);
    WorldTest::TearDown();
  }

  VirtualMachine& rig() { return *VirtualMachine::findByID(mRig); }
  VmData component(const std::string& name) { return field(name); }
  VmData field(const std::string& name) {
    VmData& main = rig().getMainObject();
    // Each call reads the field again, but the result refers to the same script object, so a
    // component can be fetched by name as often as a test likes.
    return main[main.getClass()->findField(name)];
  }
  Carrier& carrier() { return *mCarrier; }
  // Adding works on a bare carrier, placing does not, so tests that place start here. Tests that
  // expect a refusal for missing attributes use carrier() instead.
  Carrier& equipped() {
    carrier().assignPhysicalAttributes(&mCarrierPhysics);
    return carrier();
  }

  WorldSystemRegistry mRegistry;
  int16_t mRig = 0;
  PhysicsData mGunPhysics;
  PhysicsData mCarrierPhysics;
  PhysicsData mNoGrids;
  Carrier* mCarrier = nullptr;
  ObjectID mCarrierID = 0;
};

TEST_F(Holder, AddingSumsWeightAndCostOnceEach) {
  qvtest::LogCapture log("ew");
  EXPECT_TRUE(carrier().addComponent(component("firstGun")));
  EXPECT_FLOAT_EQ(carrier().getTotalWeight(), 1.5f);
  EXPECT_EQ(carrier().getTotalPointCost(), 7);
  // A second add still returns true, so the result does not tell whether the list grew; only the
  // warning and the unchanged sums do.
  EXPECT_TRUE(carrier().addComponent(component("firstGun")));
  EXPECT_TRUE(log.contains("Warn: ComponentHolder::addComponent: Component already in master list.\n"));
  EXPECT_EQ(carrier().getComponents().size(), 1u);
  EXPECT_FLOAT_EQ(carrier().getTotalWeight(), 1.5f);
  EXPECT_EQ(carrier().getTotalPointCost(), 7);
  EXPECT_TRUE(carrier().addComponent(component("aLight"))) << "no getWeight: adds 0";
  EXPECT_FLOAT_EQ(carrier().getTotalWeight(), 1.5f);
  EXPECT_EQ(carrier().getComponents().size(), 2u);
}

TEST_F(Holder, ANonComponentIsRefusedButBindsTheHolder) {
  qvtest::LogCapture log("e");
  EXPECT_FALSE(carrier().addComponent(component("aPlain")));
  EXPECT_TRUE(log.contains("ComponentHolder::addComponent: Component not defined in VM or class is not a Component.\n"));
  // The holder is bound before the class is checked, so even a refused object ties it to that
  // machine.
  EXPECT_EQ(carrier().getBoundVmID(), mRig);
  EXPECT_TRUE(carrier().getComponents().empty());
  // A plain integer carries no object, which the message shows as an ID of -1.
  EXPECT_FALSE(carrier().addComponent(VmData(5)));
  EXPECT_TRUE(log.contains("ComponentHolder::addComponent: VmData isn't an object (id is -1)\n")) << log.text();
}

TEST_F(Holder, ComponentsOfAnotherOrAGoneMachineAreNeitherBoundNorAdded) {
  ASSERT_TRUE(carrier().addComponent(component("firstGun")));
  const int16_t otherID = VirtualMachine::create();
  VirtualMachine& other = *VirtualMachine::findByID(otherID);
  ASSERT_TRUE(other.loadVMF("Tests/HolderRig.vmf"));
  VmData& otherMain = other.getMainObject();
  // Both machines run the same script, so the class is acceptable and only the machine can be the
  // reason for the refusal. The value is copied because it is used after its machine is gone.
  const VmData foreign = otherMain[otherMain.getClass()->findField("secondGun")];
  qvtest::LogCapture log("e");
  EXPECT_FALSE(carrier().addComponent(foreign));
  EXPECT_TRUE(log.contains("ComponentHolder::addComponent: myVM == vm\n"));
  EXPECT_EQ(carrier().getComponents().size(), 1u);
  EXPECT_EQ(carrier().getBoundVmID(), mRig);

  ArenaObject fresh;
  // From here on other and otherMain refer to a destroyed machine; only the copy in foreign may
  // still be used.
  VirtualMachine::destroyByID(otherID);
  EXPECT_FALSE(fresh.addComponent(foreign));
  EXPECT_TRUE(log.contains("ComponentHolder::addComponent: vm\n"));
  // An ID of 0 means unbound. The machine no longer exists, so unlike the refused class above,
  // this failure binds nothing.
  EXPECT_EQ(fresh.getBoundVmID(), 0);
}

TEST_F(Holder, PlacingNeedsPhysicalAttributesAndAVisibleHolder) {
  qvtest::LogCapture log("e");
  EXPECT_FALSE(carrier().placePhysicalComponent(component("firstGun"), 0, 0, 'n'));
  EXPECT_TRUE(log.contains(
      "ComponentHolder::placePhysicalComponent: This object has no physical attributes, call assignPhysicalAttributes "
      "before placing components.\n"));
  // An ArenaObject can hold components but is not a Visible, so there is nothing to hang a mount
  // on.
  ArenaObject object;
  object.assignPhysicalAttributes(&mCarrierPhysics);
  EXPECT_FALSE(object.placePhysicalComponent(component("firstGun"), 0, 0, 'n'));
  EXPECT_TRUE(log.contains(
      "ComponentHolder::placePhysicalComponent: You can only place physical components on Visible objects.\n"));
  EXPECT_FALSE(equipped().placePhysicalComponent(component("aLight"), 0, 0, 'n'));
  EXPECT_TRUE(
      log.contains("ComponentHolder::placePhysicalComponent: Class is not a physical component, cannot place it.\n"));
  // The one object is the carrier from SetUp. Every refusal above has to come before a visible is
  // created.
  EXPECT_EQ(ObjectPool::count(), 1u) << "nothing was made";
}

TEST_F(Holder, AModelWithoutAttachPointsIsRefusedBeforeItsFootprintIsAskedFor) {
  qvtest::LogCapture log("e");
  qvtest::AssertRecorder asserts;
  EXPECT_FALSE(equipped().placePhysicalComponent(component("aBlob"), 0, 0, 'n'));
  EXPECT_TRUE(log.contains(
      "ComponentHolder::placePhysicalComponent: Model name models/test-blob.cob is invalid or has no physics data, "
      "can't place component.\n"));
  // Asking for the footprint of a model without attach points would assert, so a count of 0 shows
  // that the refusal came first.
  EXPECT_EQ(asserts.count(), 0u);
}

TEST_F(Holder, PlacingMountsAVisibleFacingTheWayAsked) {
  const struct {
    const char* field;
    char facing;
    float x, y;
    // The letter 'w' turns the component to +y. The letter 'x' is no known facing; it is mounted
    // anyway, facing +x.
    math::Vector forward;
  } cases[] = {{"firstGun", 'w', 0.0f, 0.0f, math::Vector(0, 1, 0)}, {"secondGun", 'x', 0.3f, 0.3f, math::Vector(1, 0, 0)}};
  // The grid reports a facing it does not know as an error, not an assertion.
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  for (const auto& c : cases) {
    const VmData gun = component(c.field);
    // The second gun goes to (0.3, 0.3), clear of the cells that the first one took at the origin.
    ASSERT_TRUE(equipped().addComponent(gun));
    ASSERT_TRUE(carrier().placePhysicalComponent(gun, c.x, c.y, c.facing)) << c.field;
    const ObjectID shown = carrier().getComponentVisibleID(gun);
    ASSERT_NE(shown, 0);
    // The cast checks that the mount is a ParentedVisible and not just some Visible under that ID.
    ParentedVisible* mounted = dynamic_cast<ParentedVisible*>(GetVisible(shown));
    ASSERT_NE(mounted, nullptr);
    const math::Position at = carrier().getComponentPosition(gun);
    EXPECT_FLOAT_EQ(at.forward().x, c.forward.x) << c.facing;
    EXPECT_FLOAT_EQ(at.forward().y, c.forward.y) << c.facing;
    EXPECT_NEAR(at.point().x, c.x, 0.0001f);
    EXPECT_NEAR(at.point().z, 0.5f, 0.0001f) << "the grid's height";
    // setComponentID was called with the visible's ID.
    VmData object = gun;
    EXPECT_EQ(object[object.getClass()->findField("id")].getPayload(), shown);
  }
  EXPECT_TRUE(carrier().allPhysicalComponentsPlaced());
  EXPECT_EQ(asserts.count(), 0u);
  // Left by the unknown facing 'x'; the placement succeeded in spite of it.
  EXPECT_TRUE(log.contains("APGrid::placeComponent: false")) << log.text();
}

// Hands the mount's x, in tenths, to the component in place of a Position.
class MountHost : public WorldScriptHost {
public:
  bool pushPosition(StackOps& ops, const math::Position& position) override {
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest tenth: 0.3 gives 3.5 and
    // is pushed as 3. This works for positions that are not negative.
    ops.pushInt(static_cast<int32_t>(position.point().x * 10.0f + 0.5f));
    return true;
  }
};

TEST_F(Holder, PlacingTellsTheComponentItsMountThroughTheHost) {
  const VmData gun = component("firstGun");
  VmData object = gun;
  // The index is looked up once and used for both guns, which holds only while they share a class.
  const int32_t mountedX = object.getClass()->findField("mountedX");
  ASSERT_TRUE(equipped().placePhysicalComponent(gun, 0, 0, 'n'));
  EXPECT_EQ(object[mountedX].getPayload(), 0) << "without a host nothing is pushed or called";
  MountHost host;
  // The host lives on the stack, so the previous one must be put back before the test returns. The
  // checks in between use EXPECT, since a failing ASSERT would leave the test without restoring
  // it.
  WorldScriptHost* before = WorldScriptHost::install(&host);
  const VmData second = component("secondGun");
  VmData secondObject = second;
  EXPECT_TRUE(carrier().placePhysicalComponent(second, 0.3f, 0.3f, 'n'));
  EXPECT_EQ(secondObject[mountedX].getPayload(), 3);
  EXPECT_NE(secondObject[secondObject.getClass()->findField("id")].getPayload(), 0) << "setComponentID still follows";
  WorldScriptHost::install(before);
}

TEST_F(Holder, APlacedComponentIsNotPlacedAgain) {
  const VmData gun = component("firstGun");
  ASSERT_TRUE(equipped().placePhysicalComponent(gun, 0, 0, 'n'));
  const size_t objects = ObjectPool::count();
  const ObjectID shown = carrier().getComponentVisibleID(gun);
  qvtest::LogCapture log("w");
  // The target cells are free, so the refusal can only be due to the gun being mounted already.
  EXPECT_FALSE(carrier().placePhysicalComponent(gun, 0.3f, 0.3f, 'n'));
  EXPECT_EQ(ObjectPool::count(), objects);
  EXPECT_EQ(carrier().getComponentVisibleID(gun), shown);
  // The grid did not change: another gun fits where the refused one would.
  EXPECT_TRUE(carrier().placePhysicalComponent(component("secondGun"), 0.3f, 0.3f, 'n'));
  EXPECT_FALSE(carrier().placePhysicalComponent(component("aBlob"), 0, 0, 'n'));
}

TEST_F(Holder, ARefusedPositionMakesNothingAndLeavesTheComponentUnplaced) {
  const VmData gun = component("firstGun");
  ASSERT_TRUE(equipped().addComponent(gun));
  ASSERT_TRUE(carrier().addComponent(component("aLight")));
  qvtest::LogCapture log("ew");
  const size_t objects = ObjectPool::count();
  // (5, 5) lies far outside the carrier's grid.
  EXPECT_FALSE(carrier().placePhysicalComponent(gun, 5.0f, 5.0f, 'n'));
  EXPECT_TRUE(log.contains(
      "Warn: ComponentHolder::placePhysicalComponent: AP location isn't valid or APs are occupied.\n"));
  EXPECT_EQ(ObjectPool::count(), objects);
  // This call also writes the log lines checked next, one for the gun and none for the light.
  EXPECT_FALSE(carrier().allPhysicalComponentsPlaced());
  EXPECT_TRUE(log.contains("Vehicle " + rig().getName() + ": physical component Gun not placed")) << log.text();
  EXPECT_FALSE(log.contains("Light not placed")) << "not a physical component";
}

TEST_F(Holder, TheDefaultPositionForAComponentThatIsNotPlaced) {
  const VmData gun = component("firstGun");
  ASSERT_TRUE(carrier().addComponent(gun));
  qvtest::LogCapture log("e");
  // The gun was added but never placed. The caller gets an error in the log and a usable default:
  // the origin, facing +x, with +z up.
  const math::Position at = carrier().getComponentPosition(gun);
  EXPECT_TRUE(log.contains(
      "ComponentHolder::getComponentPosition: Component isn't an added positional or physical component.\n"));
  EXPECT_EQ(at.point().x, 0.0f);
  EXPECT_EQ(at.forward().x, 1.0f);
  EXPECT_EQ(at.up().z, 1.0f);
  EXPECT_EQ(carrier().getComponentVisibleID(gun), 0);
}

TEST_F(Holder, AssignedAttributesAreCopiedAndACopyIsUnbound) {
  ASSERT_TRUE(equipped().addComponent(component("firstGun")));
  EXPECT_TRUE(carrier().hasPhysicalAttributes());
  EXPECT_EQ(carrier().getPhysicsOrigin().x, 0.25f);
  EXPECT_EQ(carrier().getAPGridList().size(), 1);
  // Only the holder part of the carrier is copied. The component list and the sums come along, the
  // machine binding and the physical attributes do not.
  const ComponentHolder copy(carrier());
  EXPECT_EQ(copy.getComponents().size(), 1u);
  EXPECT_FLOAT_EQ(copy.getTotalWeight(), 1.5f);
  // Being unbound matters when the copy is destroyed: it will not mark the mounts of the carrier
  // as dead.
  EXPECT_EQ(copy.getBoundVmID(), 0);
  EXPECT_FALSE(copy.hasPhysicalAttributes());
}

TEST_F(Holder, OnlyABoundHolderMarksItsVisiblesWhenDestroyed) {
  {
    ArenaObject unbound;
  }
  EXPECT_FALSE(carrier().isDead());
  // This second carrier is not registered with the pool. It belongs to the test, which can destroy
  // it at a chosen moment.
  auto holder = std::make_unique<Carrier>();
  holder->setID(mCarrierID);  // mounts hang on the pool's carrier
  holder->assignPhysicalAttributes(&mCarrierPhysics);
  ASSERT_TRUE(holder->placePhysicalComponent(component("firstGun"), 0, 0, 'n'));
  Visible* mounted = GetVisible(holder->getComponentVisibleID(component("firstGun")));
  ASSERT_FALSE(mounted->isDead());
  // Destruction marks the mount as dead but does not delete it, so the pointer can still be read
  // on the next line.
  holder.reset();
  EXPECT_TRUE(mounted->isDead());
}

// Physics data.

TEST(Facing, PlacementCodesBecomeLetters) {
  // Only 1, 2 and 3 have letters of their own; everything else tried here, including 4 and -1,
  // falls back to 'n'.
  const std::pair<int, char> cases[] = {{1, 'w'}, {2, 's'}, {3, 'e'}, {0, 'n'}, {4, 'n'}, {-1, 'n'}};
  for (const auto& c : cases) EXPECT_EQ(ComponentHolder::facingLetter(c.first), c.second) << c.first;
}

TEST(PhysicsData, DefaultsAndANonPositiveMass) {
  PhysicsData data;
  EXPECT_EQ(data.getMass(), 1.0f);
  EXPECT_EQ(data.getCoefficientC(), 1.0f);
  EXPECT_EQ(data.getInitialVelocity().x, 0.0f) << "not the (1, 0, 0) of a default vector";
  EXPECT_EQ(data.getSpinAcceleration().x, 0.0f);
  EXPECT_FALSE(data.getAPGridList().hasGrids());
  qvtest::LogCapture log("e");
  // A mass of 0 is reported but stored all the same, so code that divides by the mass cannot rely
  // on it being positive.
  data.setMass(0.0f);
  EXPECT_TRUE(log.contains("newMass > 0")) << log.text();
  EXPECT_EQ(data.getMass(), 0.0f);
  data.setMass(2.5f);
  data.resetDefaults();
  EXPECT_EQ(data.getMass(), 1.0f);
}

TEST(PhysicsData, AddVisModelCopiesTheBanksRecord) {
  PhysicsData known;
  known.setMass(42.0f);
  // The bank gets a pointer to a local variable. No fixture cleans up here, so the test clears the
  // bank itself before it ends.
  StructureBank::getInstance()->addTestPhysicsData("models/heavy.cob", &known);
  Visible visible;
  PhysicsData out;
  visible.addVisModel("models/heavy.cob", &out, nullptr, nullptr);
  EXPECT_EQ(out.getMass(), 42.0f);
  StructureBank::getInstance()->clearTestPhysicsData();
}

}  // namespace
