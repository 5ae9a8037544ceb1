/*
 * Drives the construction screens' bricks without a window, from the base brick's text parsing,
 * highlight and drawing up to catalogue bricks read from compiled script classes. The fixture
 * writes the classes and models first; a brick then loads its class by path and copies the answers
 * into a prototype proxy, which the tests compare with the script source. Failing classes are
 * checked through the captured log as well as through the values left behind. Drawing is checked
 * on recorded GL calls, and the spin on a clock that moves only when a test moves it.
 */
#include "ConstructionFixture.h"

#include "construction/HoloBoxBrick.h"
#include "construction/PhysCompBrick.h"
#include "construction/PhysicalHoloBox.h"
#include "construction/VehiclePreview.h"
#include "construction/VisibleGrid.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "util/SlowableClock.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// The description layout of ComponentSelected, taken apart.
struct DescriptionCase {
  // The text is a title line, then a description line; a third line is dropped. A leading line
  // break is skipped, so "\nTitle" still gives the title "Title", and a missing description is
  // replaced by a fixed phrase.
  const char* text;
  // False only for the empty text, where the caller's title, description and cost must stay as
  // they were.
  bool parsed;
  const char* title;
  const char* description;
};

TEST(HoloBoxBrickDescription, TakesComponentSelectedApart) {
  const DescriptionCase cases[] = {
      {"Comp21\nA two-cell block\nlost line", true, "Comp21", "A two-cell block"},
      {"Name\n", true, "Name", "<no description provided>"},
      {"Name", true, "Name", "<no description provided>"},
      {"\nTitle", true, "Title", "<no description provided>"},
      {"", false, "kept", "kept too"},
  };
  for (const DescriptionCase& c : cases) {
    std::string title = "kept";
    std::string description = "kept too";
    int cost = -1;
    // The seventh argument becomes the event's i, which is read as the cost: 12 comes out when the
    // text parses, and the starting -1 stays when it does not.
    const Event event(EvComponentSelected, "", "", 0, 0, 0, 12, 0.0f, c.text);
    EXPECT_EQ(HoloBoxBrick::getDescriptionParts(event, title, description, cost), c.parsed) << c.text;
    EXPECT_EQ(title, c.title) << c.text;
    EXPECT_EQ(description, c.description) << c.text;
    EXPECT_EQ(cost, c.parsed ? 12 : -1) << c.text;
  }
}

TEST(HoloBoxBrickDescription, WeightIsTruncatedFromFEvenForAnEmptyText) {
  // The fraction is cut towards zero, so 12.9 gives 12 and -0.5 gives 0. Starting out at -7 shows
  // that the weight is written even though the call returns false for the empty text.
  for (const auto& [f, weight] : {std::pair<float, int>{12.9f, 12}, {-0.5f, 0}, {250.0f, 250}}) {
    std::string title;
    std::string description;
    int cost = 0;
    int out = -7;
    EXPECT_FALSE(HoloBoxBrick::getDescriptionPartsAndWeight(Event(EvComponentSelected, "", "", 0, 0, 0, 0, f, ""),
                                                            title, description, cost, out));
    EXPECT_EQ(out, weight) << f;
  }
}

// The base brick's own look and handling, without a class.
class PlainBrick : public HoloBoxBrick {
public:
  // The base class leaves these three open, so they get the least that makes it instantiable;
  // everything else under test is the base's own code.
  Kind getKind() const override { return Kind::Logical; }
  bool initialize() override { return false; }
  void select() override {}
};

TEST(HoloBoxBrickBase, ALeftPressTogglesTheHighlightAndIsNeverTaken) {
  RecordingGL gl;
  RCPtr<PlainBrick> brick(new PlainBrick);
  EXPECT_FALSE(brick->hasProxy());
  EXPECT_FALSE(brick->getProxy());
  EXPECT_FALSE(brick->reloadClass());
  // The press is addressed to "anyone", yet it still toggles: the base brick does not compare the
  // name with its own. It returns false, so the event stays free for other handlers.
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDownLeft, "", "anyone")));
  EXPECT_TRUE(brick->isHighlighted());
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseClickLeft)));
  EXPECT_TRUE(brick->isHighlighted());
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDownLeft)));
  EXPECT_FALSE(brick->isHighlighted());
  brick->setAlpha(0.5f);
  brick->setScaleX(2.0f);
  brick->setScaleZ(3.0f);
  // Forgets the calls recorded so far, so the counts below cover this one drawSelf alone.
  gl.clear();
  brick->drawSelf();
  const std::vector<std::string>& calls = gl.calls();
  // Only the X and Z scales were set, yet the middle factor is expected to be 2 as well, the same
  // as X.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), glCall("glScalef", 2.0f, 2.0f, 3.0f)), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), glCall("glColor4f", 0.0f, 1.0f, 0.0f, 0.5f)), 1);
  EXPECT_EQ(gl.count("glBegin"), 1);
}

// A brick whose reading steps the test calls one by one.
class OpenBrick : public PhysCompBrick {
public:
  using PhysCompBrick::PhysCompBrick;
  using PhysCompBrick::readPointCostAndPriority;
};

// Adds a short name for emptying the event queue; the classes, models, host and log come from the
// construction fixture.
struct PhysBrickTest : qvtest::ConstructionTest {
  // Drops everything queued so far and gives it.
  std::vector<Event> drain() { return queuedEvents(); }
};

TEST_F(PhysBrickTest, ReadsTheCatalogueEntryOfItsClass) {
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/Comp21.vmf"));
  ASSERT_TRUE(brick->hasProxy());
  EXPECT_EQ(brick->getName(), "Brick: Components/Physical/Comp21.vmf");
  EXPECT_EQ(brick->getClassName(), "Comp21");
  EXPECT_EQ(brick->getDescription(), "A two-cell block");
  const PhysicalProxy& prototype = *brick->getPhysicalProxy();
  EXPECT_EQ(prototype.getClassName(), "Comp21");
  // The prototype's instance name is the class name with a 1 after it: "Comp21" becomes "Comp211".
  EXPECT_EQ(prototype.getName(), "Comp211");
  EXPECT_EQ(prototype.getDescription(), "A two-cell block");
  EXPECT_EQ(prototype.getTextureName(), "textures/comp21.tga");
  EXPECT_EQ(prototype.getPointCost(), 7);
  EXPECT_EQ(prototype.getPriority(), 4);
  EXPECT_EQ(prototype.getWeight(), 250);
  EXPECT_EQ(prototype.getModelName(), kComponentModel);
  // The script answers "fired hit", one string whose names are split at the space, hence two
  // events.
  EXPECT_EQ(prototype.getNumEvents(), 2);
  // The model's footprint of 0.1 by 0.05 gives 2 by 1 cells, so one cell is 0.05 on a side.
  EXPECT_EQ(prototype.getAttachPointSet().getXUnits(), 2);
  EXPECT_EQ(prototype.getAttachPointSet().getYUnits(), 1);
  EXPECT_EQ(brick->getComponentProxy(), brick->getPhysicalProxy());
}

TEST_F(PhysBrickTest, FailingQueriesKeepTheCostAndResetThePriority) {
  // Bare has only a model name and no base class to answer for it, so both the cost and the
  // priority query fail. The cost keeps the 7 set beforehand, while the priority drops from 5 to
  // 0.
  RCPtr<OpenBrick> brick(new OpenBrick("Components/Physical/Bare.vmf"));
  PhysicalProxy prototype;
  prototype.setPointCost(7);
  prototype.setPriority(5);
  brick->readPointCostAndPriority(&prototype);
  EXPECT_EQ(prototype.getPointCost(), 7);
  EXPECT_EQ(prototype.getPriority(), 0);
}

TEST_F(PhysBrickTest, ANegativePointCostIsRefusedAndTheGameGoesOn) {
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/NegCost.vmf"));
  // The script answers -3; the prototype gets 0 and the log names both the class and the refused
  // value.
  EXPECT_EQ(brick->getPhysicalProxy()->getPointCost(), 0);
  EXPECT_TRUE(log.contains("HoloBoxBrick::readPointCostAndPriority(NegCost): negative point cost -3, using 0.\n"))
      << log.text();
}

TEST_F(PhysBrickTest, AComputedPropertyListNamingAnActionWithoutItsSubIsReported) {
  // The list is built at run time, so only the catalogue can see it: fire
  // has its sub, ping has none.
  ASSERT_FALSE(folder->compile("Components/Physical/Pinger.ice",
                               component("Pinger", "  function getModelName() as string\n"
                                                   "    getModelName = \"models/comp21.cob\"\n  end function\n"
                                                   "  sub fire()\n  end sub\n"
                                                   "  function getPropertyStrings() as string\n"
                                                   "    getPropertyStrings = \"fire/n/n \" & \"ping/n/n\"\n"
                                                   "  end function\n"))
                   .empty());
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/Pinger.vmf"));
  // The report does not drop anything: ping still counts as a property beside fire.
  EXPECT_EQ(brick->getPhysicalProxy()->getNumProperties(), 2);
  EXPECT_TRUE(log.contains("): the property list of Pinger (its source Pinger.ice) names the action ping, but Pinger "
                           "defines no sub ping() for a wire to run.\n"))
      << log.text();
  EXPECT_EQ(log.text().find("action fire"), std::string::npos) << log.text();
}

TEST_F(PhysBrickTest, AClassWithoutModelNameIsReportedAndKeepsItsWeight) {
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/NoModel.vmf"));
  EXPECT_TRUE(log.contains("PhysCompBrick::initializeProxy(): couldn't get model name from component.\n"));
  // A failed model query does not stop the reading, so the weight of 10 still arrives. Without a
  // model, drawSelf must return before it pushes a matrix.
  EXPECT_EQ(brick->getPhysicalProxy()->getModelName(), "");
  EXPECT_EQ(brick->getPhysicalProxy()->getWeight(), 10);
  EXPECT_EQ(brick->getModel(), nullptr);
  gl.clear();
  brick->drawSelf();
  EXPECT_EQ(gl.count("glPushMatrix"), 0);
}

TEST_F(PhysBrickTest, AClassThatDoesNotLoadLeavesABrickWithoutProxy) {
  // No such file was compiled. The constructor must still return a usable brick, one with an empty
  // class name and no proxy, rather than fail.
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/Missing.vmf"));
  EXPECT_FALSE(brick->hasProxy());
  EXPECT_FALSE(brick->getProxy());
  EXPECT_EQ(brick->getClassName(), "");
}

// The physical bin over a folder that keeps, beside its components, a
// projectile-like class and the named data its components share: only the
// classes whose init takes the component's system object become bricks, the
// others are passed by without a failed load being reported.
TEST_F(PhysBrickTest, TheBinListsOnlyTheClassesThatTakeTheComponentSystemObject) {
  folder->compile("Components/Physical/Shell.ice", "class Shell\n  function getWeight() as integer\n"
                                                   "    getWeight = 1\n  end function\nend class\n");
  folder->compile("Components/Physical/Shared.ice", "class Shared extends NamedData\n  seen as boolean\nend class\n");
  // The fixture sweeps only "models", so the component folder has to be swept here, after Shell
  // and Shared are written, for the bin to find them all.
  AssetTree::getInstance()->sweepDirectory("Components/Physical");
  std::set<std::string> names;
  {
    // The inner block releases the box and its bricks before the class code is erased below; only
    // the names are kept.
    RCPtr<PhysicalHoloBox> box(new PhysicalHoloBox);
    box->populate("");
    for (const auto& row : box->getRows()) {
      for (const RCPtr<HoloBrick>& brick : row.second) names.insert(brick->getName());
    }
  }
  // The fixture's TearDown erases only its own classes, so these two are erased here, or their
  // code would stay in the shared manager for later tests.
  for (const char* name : {"Shell", "Shared"}) {
    if (VmCodeManager::getInstance().getCode(name)) VmCodeManager::getInstance().erase(name);
  }
  // Bare and NoModel have no component base either, but each declares an init taking the component
  // system object, which is enough to be listed.
  EXPECT_EQ(names, (std::set<std::string>{"PhysicalBrick.Bare", "PhysicalBrick.Comp21", "PhysicalBrick.NegCost",
                                          "PhysicalBrick.NoModel"}));
  EXPECT_FALSE(log.contains("system object not found")) << log.text();
  EXPECT_FALSE(log.contains("couldn't instantiate object")) << log.text();
}

TEST_F(PhysBrickTest, ClickAnnouncesTheComponentAndIsTaken) {
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/Comp21.vmf"));
  // Collects what is dispatched during the click itself. The selection arrives this way, while the
  // help event is only queued and has to be drained afterwards.
  qvtest::EventCollector atOnce;
  EventDispatcher::addHandler(&atOnce, EventDispatcher::kPriorityScreens);
  EXPECT_TRUE(brick->handleComponentEvent(Event(EvMouseClickLeft, "", brick->getName())));
  // Taken out before the first ASSERT, because a failing ASSERT leaves the test and the dispatcher
  // would keep a pointer to a dead local.
  EventDispatcher::removeHandler(&atOnce);
  ASSERT_EQ(atOnce.events.size(), 1u);
  const Event& selected = atOnce.events[0];
  EXPECT_EQ(selected.type, EvComponentSelected);
  EXPECT_EQ(selected.sender, brick->getName());
  // The same two-line layout that getDescriptionParts takes apart, with the cost in i and the
  // weight in f.
  EXPECT_EQ(selected.s, "Comp21\nA two-cell block");
  EXPECT_EQ(selected.i, 7);
  EXPECT_EQ(selected.f, 250.0f);
  const std::vector<Event> queued = drain();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].type, EvHelpSelection);
  EXPECT_EQ(queued[0].sender, "Component");
  EXPECT_EQ(queued[0].s, "Comp21");
  // Events for other names and left presses are not its own.
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseClickLeft, "", "Brick: other")));
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDownLeft, "", brick->getName())));
  // Unlike the base brick, this one does not toggle its highlight on a left press.
  EXPECT_FALSE(brick->isHighlighted());
}

TEST_F(PhysBrickTest, ModelScaleFitsTheSmallestSide) {
  // Doubling the second argument while the last is 1 gives the same 22.5 as halving the last while
  // the second is 1, so the tightest ratio between the two decides the scale.
  EXPECT_FLOAT_EQ(PhysCompBrick::modelScale(1.0f, 2.0f, 1.0f, 100.0f, 100.0f, 1.0f, 1.0f), 22.5f);
  EXPECT_FLOAT_EQ(PhysCompBrick::modelScale(1.0f, 1.0f, 1.0f, 100.0f, 100.0f, 1.0f, 0.5f), 22.5f);
}

// The spin on a clock the test moves.
struct SpinTest : PhysBrickTest {
  void SetUp() override {
    PhysBrickTest::SetUp();
    // The brick class takes a plain pointer to this fixture's member, so TearDown has to clear it
    // before the fixture is destroyed.
    PhysCompBrick::setClock(&clock);
    clock.setPaused(false);
  }
  void TearDown() override {
    PhysCompBrick::setClock(nullptr);
    PhysBrickTest::TearDown();
  }
  // Sets the raw tick count in milliseconds and lets the clock take it over; the graphics time
  // does not move until graphicsTick runs.
  void at(uint32_t ms) {
    ticks = ms;
    clock.graphicsTick();
  }
  // Declared before the clock, so it is initialized before the clock's tick source can read it.
  uint32_t ticks = 0;
  SlowableClock clock{[this] { return ticks; }};
};

TEST_F(SpinTest, TurnsOnlyWhileSelectedFromTheMomentItWasSelected) {
  RCPtr<PhysCompBrick> brick(new PhysCompBrick("Components/Physical/Comp21.vmf"));
  brick->setSize(100.0f, 100.0f);
  brick->setAlpha(1.0f);
  EXPECT_EQ(brick->getSpinAngle(), 35.0f);
  at(100000);
  brick->drawSelf();
  EXPECT_EQ(brick->getSpinAngle(), 35.0f);
  brick->setSelected(true);
  // The first draw after selection only marks the start; time that passed while unselected must
  // not turn the model.
  brick->drawSelf();
  EXPECT_NEAR(brick->getSpinAngle(), 35.0f, 1e-3);
  const float start = clock.getGraphicsTime();
  at(100000 + 1000);
  brick->drawSelf();
  // The expected angle uses the clock's own graphics time, not the 1000 ms fed in, so the test
  // does not depend on how the clock converts a tick. The rate is 90 degrees per second: half a
  // second adds 45.
  EXPECT_NEAR(brick->getSpinAngle(), 35.0f + (clock.getGraphicsTime() - start) * 90.0f, 1e-2);
}

TEST(PhysBrickSpin, AngleWrapsAboveButNotAt360) {
  // At 90 degrees per second, 359 + 2 = 361 wraps to 1, while 358 + 2 = 360 stays at 360. Nine
  // seconds add 810 degrees, which is two full turns and 90.
  EXPECT_NEAR(PhysCompBrick::spinAngleAfter(359.0f, 2.0f / 90.0f), 1.0f, 1e-3);
  EXPECT_EQ(PhysCompBrick::spinAngleAfter(358.0f, 2.0f / 90.0f), 360.0f);
  EXPECT_NEAR(PhysCompBrick::spinAngleAfter(35.0f, 9.0f), 35.0f + 90.0f, 1e-3);
}

}  // namespace
