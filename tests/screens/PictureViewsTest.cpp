// The four picture-in-picture views on the recording GL table at 800 by
// 600: the scenario flight, the turning chassis, the wiring panel's
// miniature and the zooming vehicle view.
#include "FakeBricks.h"
#include "GuiFixture.h"
#include "ScreenFixture.h"
#include "ScreenMatch.h"

#include "assets/AssetTree.h"
#include "FakeShellHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "screens/component/ComponentPIP.h"
#include "screens/scenario/ScenarioPIP.h"
#include "screens/ScreenViewCreators.h"
#include "screens/vehicle/VehiclePIP.h"
#include "screens/wiring/WiringPIP.h"
#include "screens/wiring/WiringPanel.h"
#include "graphics/CameraRailer.h"
#include "graphics/EngineClock.h"
#include "graphics/GLState.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "gui/ComponentTree.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/GameFileFolder.h"
#include "support/TestHome.h"
#include "util/SlowableClock.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringState.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// A clock whose last graphics tick lasted as long as the test says.
class StepClock : public SlowableClock {
public:
  StepClock() : SlowableClock([] { return 0u; }) {}
  // Views take their elapsed time from here, so a test sets exactly how far one frame moves them.
  // With the default step of 0 nothing turns or zooms.
  float getGraphicsDeltaT() override { return step; }
  float step = 0.0f;
};

// GUI positions lie in the plane y = 0, with x to the right and z down the screen.
math::Position guiAt(float x, float z) {
  return math::Position(math::Point(x, 0.0f, z), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

// The common ground of the view tests: a fresh tree with one root and mode, a clock under the
// test's control, and scissoring switched on.
struct PictureViewsTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    graphics::setEngineClock(&clock);
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("Main").get();
    // The flag belongs to the whole process and one test switches it off for a while, so the found
    // value is kept for TearDown.
    savedScissor = namedFlags().get("useGLScissor");
    namedFlags().set("useGLScissor", true);
  }
  void TearDown() override {
    namedFlags().set("useGLScissor", savedScissor);
    ComponentTree::resetInstance();
    // The engine holds a plain pointer to the fixture's clock, which must be withdrawn before the
    // clock is destroyed.
    graphics::setEngineClock(nullptr);
    GuiTest::TearDown();
  }
  // Names the view, adds it to the mode and gives it its place. What (x, z) means depends on the
  // view: the scenario view takes it as its upper left corner, the wiring view as its centre.
  template <class T>
  T* place(T* view, const std::string& name, float x, float z, float width, float height) {
    qvtest::addNamed(*mode, view, name);
    view->setPosition(guiAt(x, z));
    view->setSize(width, height);
    return view;
  }

  StepClock clock;
  ComponentTree* tree = nullptr;
  RegionMode* mode = nullptr;
  bool savedScissor = true;
};

// The scenario view.

struct ScenarioViewTest : PictureViewsTest {
  void SetUp() override {
    PictureViewsTest::SetUp();
    // Three keys at times 0, 2 and 4, which is why the loaded position curve is expected to have 3
    // points.
    files.write("rails/x.rail",
                "[time 0] [pos 0 0 5] [ori 1 0 0] [up 0 0 1]\n[time 2] [pos 10 0 5] [ori 1 0 0] [up 0 0 1]\n"
                "[time 4] [pos 10 10 5] [ori 0 1 0] [up 0 0 1]\n");
    savedRoot = AssetTree::getInstance()->getProgramDirectory();
    // Rail names are relative to the program directory, so the directory is moved to the test's
    // folder and swept before a rail is asked for. The old one is put back in TearDown.
    AssetTree::getInstance()->setProgramDirectory(files.path());
    AssetTree::getInstance()->sweepDirectory("rails");
    view = place(new ScenarioPIP, "ScenarioFlightPIP", 4000, 600, 3600, 2400);
    // Stands in for the game's drawing. It leaves a marker among the recorded GL calls, copies the
    // world camera as it is in the middle of the frame, and can fail on request.
    shell.onDrawGameFrame = [this] {
      gl.note("game frame");
      framesCamera = World::getInstance()->getCamera();
      if (throwing) throw std::runtime_error("frame failed");
    };
    // A recognisable value: finding 3 again after a frame shows that the view put the world's
    // camera back.
    World::getInstance()->getCamera().setNearClip(3.0f);
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before anything is taken down.
    shell.onDrawGameFrame = nullptr;
    AssetTree::getInstance()->setProgramDirectory(savedRoot);
    PictureViewsTest::TearDown();
  }
  void rail(const std::string& name) {
    Event event(EvSetCurrentPreviewRail);
    event.s = name;
    // The view acts on the event but does not take it.
    EXPECT_FALSE(view->handleComponentEvent(event));
  }

  qvtest::GameFileFolder files;
  std::string savedRoot;
  ScenarioPIP* view = nullptr;
  qvtest::FakeShellHost shell;
  Camera framesCamera;
  bool throwing = false;
};

TEST_F(ScenarioViewTest, ARailLoadsAndLoopsAndAnEmptyNameDrawsNothingFromTheNextFrame) {
  rail("rails/x.rail");
  ASSERT_TRUE(view->isRailLoaded());
  EXPECT_EQ(view->getRailer().getPositionCurve().getNumPoints(), 3);
  gl.clear();
  view->drawSelf();
  EXPECT_EQ(std::count(gl.calls().begin(), gl.calls().end(), std::string("game frame")), 1);
  // An empty name unloads the rail, and the following frame makes no GL call at all.
  rail("");
  EXPECT_FALSE(view->isRailLoaded());
  gl.clear();
  view->drawSelf();
  EXPECT_TRUE(gl.calls().empty()) << "not even a clear";
}

TEST_F(ScenarioViewTest, AFrameDrawsInsideTheViewsPixelsAndGivesEverythingBack) {
  rail("rails/x.rail");
  // A copy and not a reference, since the view works with the shared railer while it draws.
  const CameraRailer savedRailer = *CameraRailer::getInstance();
  gl.clear();
  view->drawSelf();
  // Ten GUI units make a pixel: x 4000 becomes 400 and the size 360 by 240. The top edge 600 is
  // pixel 60, so the bottom is 60 + 240 = 300, and GL counts from below: 600 - 300 = 300. The last
  // viewport is the whole window again.
  EXPECT_EQ(gl.callsNamed({"glViewport", "glScissor"}),
            (std::vector<std::string>{"glViewport(400,300,360,240)", "glScissor(400,300,360,240)",
                                      "glViewport(0,0,800,600)"}));
  EXPECT_FLOAT_EQ(framesCamera.getNearClip(), ScenarioPIP::kNearClip) << "the frame saw the view's camera";
  EXPECT_FLOAT_EQ(framesCamera.getFarClip(), ScenarioPIP::kFarClip);
  EXPECT_FLOAT_EQ(World::getInstance()->getCamera().getNearClip(), 3.0f) << "the world camera is back";
  EXPECT_EQ(CameraRailer::getInstance()->getPositionCurve().getNumPoints(),
            savedRailer.getPositionCurve().getNumPoints());
  EXPECT_EQ(gl.callsNamed({"glPushMatrix"}).size(), gl.callsNamed({"glPopMatrix"}).size());
  EXPECT_TRUE(getCameraMatrix() == math::Matrix4());
  const std::vector<std::string> scissor = gl.callsNamed({"glEnable", "glDisable"});
  ASSERT_FALSE(scissor.empty());
  // The last switch must be off, or whatever is drawn after the view would be cut to its
  // rectangle.
  EXPECT_EQ(scissor.back(), "glDisable(" + std::to_string(GL_SCISSOR_TEST) + ")");
}

// The frame throws from inside the view's drawing, so the window, the matrices, the camera and the
// railer must be given back on the way out by exception as well as on a normal return.
TEST_F(ScenarioViewTest, AFailedFrameStillGivesTheWindowTheCameraAndTheRailerBack) {
  rail("rails/x.rail");
  throwing = true;
  gl.clear();
  EXPECT_THROW(view->drawSelf(), std::runtime_error);
  const std::vector<std::string> viewports = gl.callsNamed({"glViewport"});
  ASSERT_FALSE(viewports.empty());
  EXPECT_EQ(viewports.back(), "glViewport(0,0,800,600)");
  EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable"}).back(), "glDisable(" + std::to_string(GL_SCISSOR_TEST) + ")");
  EXPECT_EQ(gl.callsNamed({"glPushMatrix"}).size(), gl.callsNamed({"glPopMatrix"}).size());
  EXPECT_FLOAT_EQ(World::getInstance()->getCamera().getNearClip(), 3.0f);
  // The shared railer had no points before the frame and the rail has 3, so a railer left behind
  // would show here.
  EXPECT_EQ(CameraRailer::getInstance()->getPositionCurve().getNumPoints(), 0);
}

// The vehicle view.

constexpr const char* kChassisModel = "models/vehicles/wheelm.cob";

// Sets up both sources the vehicle view can show, a match slot with a loaded vehicle and a chassis
// brick, beside a preview that counts its draws.
struct VehicleViewTest : PictureViewsTest {
  void SetUp() override {
    PictureViewsTest::SetUp();
    savedRoot = AssetTree::getInstance()->getProgramDirectory();
    // The chassis model is a real one, so the game's own folder is needed here.
    AssetTree::getInstance()->setProgramDirectory(qvtest::gameDir());
    state = RCPtr<WiringState>(new WiringState);
    state->setName("Racer");
    MatchSlot* slot = match.holdState(*mode, state.get(), "VS");
    ASSERT_NE(slot, nullptr);
    // The slot is marked as loaded and wired, so that the tests vary just the chassis model of the
    // state it holds.
    slot->loaded = true;
    slot->hasWiring = true;
    slot->vmfPath = "Vehicles/ada/Racer.vmf";
    preview = qvtest::addNamed(*mode, new qvtest::RecordingPreview, "VehiclePreview");
    brick = qvtest::addNamed(*mode, new ChassisBrick, "Brick: Vehicles/WheelM.vmf");
    view = place(new VehiclePIP, "VehicleChassisPIP", 1000, 1000, 2000, 2000);
  }
  void TearDown() override {
    AssetTree::getInstance()->setProgramDirectory(savedRoot);
    PictureViewsTest::TearDown();
  }
  // A chassis brick for the vehicle views.
  class ChassisBrick : public qvtest::FakeBrick {
  public:
    // The kind Chassis is what earns the label "Chassis"; compare the vehicle brick further down,
    // which shows the same model.
    ChassisBrick() : FakeBrick("Vehicles/WheelM.vmf", true, Kind::Chassis) {}
    std::string getChassisModelName() const override { return kChassisModel; }
  };
  void pickSlot() {
    Event event(EvSlotVehicleSelected, "VS_Slot_1_1");
    event.i = 0x101;
    view->handleComponentEvent(event);
  }
  void pickBrick() {
    // The sender's name is how the view finds the brick in the tree. The text holds the name on
    // its first line and the description after it.
    Event event(EvMajorChange, brick->getName());
    event.s = "WheelM\nA rover";
    view->handleComponentEvent(event);
  }

  qvtest::ScreenMatch match;
  std::string savedRoot;
  RCPtr<WiringState> state;
  qvtest::RecordingPreview* preview = nullptr;
  ChassisBrick* brick = nullptr;
  VehiclePIP* view = nullptr;
};

TEST_F(VehicleViewTest, ASlotWithoutAChassisShowsNothingAndABrickAfterASlotShowsTheChassis) {
  // The slot stays loaded; an empty model name is enough to leave the view with nothing to show,
  // not even a label.
  state->setChassisModel("");
  pickSlot();
  EXPECT_EQ(view->getMode(), VehiclePIP::kShowNothing);
  EXPECT_EQ(view->getLabel(), "");
  gl.clear();
  view->drawSelf();
  EXPECT_TRUE(gl.calls().empty());

  state->setChassisModel(kChassisModel);
  // The slot is picked anew after the model changes, as the view reads the state when the event
  // arrives.
  pickSlot();
  EXPECT_EQ(view->getMode(), VehiclePIP::kShowSlotVehicle);
  EXPECT_EQ(view->getLabel(), "Racer");
  ASSERT_NE(view->getStructure(), nullptr);
  view->drawSelf();
  EXPECT_EQ(preview->physicalDraws, 1);

  pickBrick();
  EXPECT_EQ(view->getMode(), VehiclePIP::kShowBrickChassis);
  EXPECT_EQ(view->getLabel(), "Chassis");
  view->drawSelf();
  // The count stays at 1 from the slot's frame: placed components are drawn for a slot's vehicle
  // and not for a brick.
  EXPECT_EQ(preview->physicalDraws, 1) << "a brick's chassis has no placed components";
}

// A stored vehicle's brick shows its chassis under the vehicle's name, a
// stock chassis's brick under "Chassis".
TEST_F(VehicleViewTest, AVehicleBrickIsLabelledWithTheVehiclesName) {
  struct VehicleBrick : qvtest::FakeBrick {
    VehicleBrick() : FakeBrick("Vehicles/BrawlHover.vmf", true, Kind::Vehicle) {}
    std::string getChassisModelName() const override { return kChassisModel; }
  };
  VehicleBrick* vehicle = qvtest::addNamed(*mode, new VehicleBrick, "Brick: Vehicles/BrawlHover.vmf");
  Event event(EvMajorChange, vehicle->getName());
  event.s = "BrawlHover\nThe Brawl's hover";
  view->handleComponentEvent(event);
  EXPECT_EQ(view->getMode(), VehiclePIP::kShowBrickChassis);
  EXPECT_EQ(view->getLabel(), "BrawlHover");
  // Going back to the chassis brick shows that the vehicle's name does not stick to later picks.
  pickBrick();
  EXPECT_EQ(view->getLabel(), "Chassis");
}

TEST_F(VehicleViewTest, ARenameSetsTheLabelInEveryModeAndOneFieldLeavesIt) {
  // The three passes cover the view before a pick, with a slot's vehicle and with a brick.
  for (int step = 0; step < 3; ++step) {
    if (step == 1) {
      state->setChassisModel(kChassisModel);
      pickSlot();
    }
    if (step == 2) pickBrick();
    Event renamed(EvUserVehicleRenamed);
    // The text is the file and the new name, parted by a comma. With the file alone there is no
    // new name, and the label stays "Bolt".
    renamed.s = "a.vmf,Bolt";
    view->handleComponentEvent(renamed);
    EXPECT_EQ(view->getLabel(), "Bolt") << step;
    renamed.s = "a.vmf";
    view->handleComponentEvent(renamed);
    EXPECT_EQ(view->getLabel(), "Bolt") << step;
  }
}

TEST_F(VehicleViewTest, TheScaleFollowsTheWidthAndTheAngleOnlyTheDrawnTime) {
  pickBrick();
  // The scale is measured against the model's half width, so the test reads it from the loaded
  // structure. It must be above 0 because it is divided by.
  const float halfExtent = view->getStructure()->getLocalBox().halfExtent[0];
  ASSERT_GT(halfExtent, 0.0f);
  clock.step = 0.5f;
  view->drawSelf();
  const float narrow = view->getLastScale();
  // The scale makes the chassis's half width 0.23 of the view's width: 2000 * 0.23 = 460 GUI
  // units.
  EXPECT_FLOAT_EQ(narrow, 2000.0f * 0.23f / halfExtent);
  // Half a second turns the chassis by 60 degrees, which is 120 degrees a second.
  EXPECT_FLOAT_EQ(view->getAngle(), 60.0f);
  // Twice the width at the same height. The doubled scale shows that the height plays no part.
  VehiclePIP* wide = place(new VehiclePIP, "Wide", 0, 0, 4000, 2000);
  Event event(EvMajorChange, brick->getName());
  event.s = "WheelM";
  wide->handleComponentEvent(event);
  wide->drawSelf();
  EXPECT_FLOAT_EQ(wide->getLastScale() / narrow, 2.0f);
}

TEST_F(VehicleViewTest, NoStructureOrAZeroExtentDrawsOnlyTheLabel) {
  // Records the failed assertion, so the test can go on and look at what was drawn without a
  // structure.
  qvtest::AssertRecorder asserts;
  state->setChassisModel("models/no_such_chassis.cob");
  pickSlot();
  ASSERT_EQ(view->getStructure(), nullptr);
  gl.clear();
  view->drawSelf();
  EXPECT_TRUE(asserts.fired("chassisStructure"));
  // No matrix is pushed, so the drawing of the chassis was left out before it began.
  EXPECT_EQ(gl.count("glPushMatrix"), 0);
  EXPECT_EQ(view->getLastScale(), 0.0f);

  pickBrick();
  graphics::Structure* structure = StructureBank::getInstance()->getStructure(kChassisModel);
  const float saved = structure->getLocalBox().halfExtent[0];
  // The bank hands out the same structure the view uses, so the change reaches the view. A half
  // width of 0 would be a division by zero in the scale.
  structure->getLocalBox().halfExtent[0] = 0.0f;
  gl.clear();
  view->drawSelf();
  // The bank outlives this test, so the extent is put back before the checks.
  structure->getLocalBox().halfExtent[0] = saved;
  EXPECT_EQ(gl.count("glPushMatrix"), 0);
  EXPECT_EQ(view->getLastScale(), 0.0f);
}

// The wiring views.

TEST_F(PictureViewsTest, TheCreatorsPlaceTheWiringViewAtItsCentreAndRefuseAPanelThatIsNone) {
  GuiLayoutBuilder::install();
  // The installed view host is shared by the process. It is noted before the screens' creators
  // replace it and put back at the end.
  LayoutViewHost* const saved = LayoutViewHost::installed();
  ScreenViewCreators::install();
  GuiLayoutBuilder& builder = GuiLayoutBuilder::instance();
  builder.reset();
  builder.createRoot("Views", true);
  builder.setRegionMode("Main");
  builder.createWiringPIP("WiringVehiclePIP", "VehiclePreview", 0, 0, 301, 201, 1.0f);
  auto* made = dynamic_cast<WiringPIP*>(tree->findComponent("WiringVehiclePIP"));
  ASSERT_NE(made, nullptr);
  // Half of 301 is 150.5 and half of 201 is 100.5; the centre is cut to whole units, 150 and 100.
  EXPECT_EQ(made->getPosition().point().x, 150.0f);
  EXPECT_EQ(made->getPosition().point().z, 100.0f);
  // A panel name that finds nothing ends the program, so the call runs in a child process.
  // Reaching the return would give status 0, which the checks below reject.
  const qvtest::ChildResult child = qvtest::runInChild([&builder] {
    builder.createComponentPIP("WiringComponentPIP", "NoPanel", LayoutHost::Box{0, 0, 100, 100});
    return 0;
  });
  EXPECT_TRUE(child.exited);
  EXPECT_NE(child.status, 0);
  EXPECT_NE(child.err.find("Couldn't find component of correct type with name: [NoPanel]."), std::string::npos)
      << child.err;
  builder.reset();
  LayoutViewHost::install(saved);
}

// The wiring panel, noting what it was like each time it drew.
class NotingPanel : public WiringPanel {
public:
  // Notes the values before the panel draws. The miniature changes them for the length of this
  // call, so they cannot be seen from outside afterwards.
  void drawSelf() override {
    ++draws;
    drawnZoom = getZoom();
    drawnAt = getPosition().point();
    drawnAlpha = getAlpha();
    drawnWidth = getWidth();
    drawnHeight = getHeight();
    drawnOffsetX = getOffsetX();
    drawnOffsetY = getOffsetY();
    WiringPanel::drawSelf();
  }
  int draws = 0;
  float drawnZoom = 0.0f;
  math::Point drawnAt;
  float drawnAlpha = 0.0f;
  float drawnWidth = 0.0f;
  float drawnHeight = 0.0f;
  float drawnOffsetX = 0.0f;
  float drawnOffsetY = 0.0f;
};

TEST_F(PictureViewsTest, TheMiniatureLendsThePanelItsPlaceAndGivesEverythingBack) {
  qvtest::ScreenMatch match;
  const RCPtr<WiringState> state(new WiringState);
  match.holdState(*mode, state.get());
  auto* panel = place(new NotingPanel, "WiringPanel", 700, 2400, 2800, 1850);
  // Values unlike those the miniature lends, so that one not given back is noticed.
  panel->setAlpha(0.75f);
  panel->setZoom(0.9f);
  panel->setOffsetX(30.0f);
  panel->setOffsetY(-40.0f);
  auto* view = place(new ComponentPIP("WiringPanel"), "WiringComponentPIP", 3550, 2400, 1000, 900);
  view->setAlpha(0.5f);
  // Run after each frame, since both ways of drawing, with and without tiles, must leave the panel
  // as it was.
  const auto givenBack = [&] {
    EXPECT_EQ(panel->getPosition().point().x, 700.0f);
    EXPECT_EQ(panel->getPosition().point().z, 2400.0f);
    EXPECT_FLOAT_EQ(panel->getAlpha(), 0.75f);
    EXPECT_EQ(panel->getWidth(), 2800.0f);
    EXPECT_EQ(panel->getHeight(), 1850.0f);
    EXPECT_FLOAT_EQ(panel->getZoom(), 0.9f);
    EXPECT_FLOAT_EQ(panel->getOffsetX(), 30.0f);
    EXPECT_FLOAT_EQ(panel->getOffsetY(), -40.0f);
  };

  // No tiles, nothing to fit: the panel's own zoom, from the plane's origin.
  view->drawSelf();
  EXPECT_EQ(panel->draws, 1);
  EXPECT_FLOAT_EQ(panel->drawnZoom, 0.9f);
  EXPECT_EQ(panel->drawnOffsetX, 0.0f);
  EXPECT_EQ(panel->drawnOffsetY, 0.0f);
  givenBack();

  // Two tiles fit the view's 1000 by 900 at zoom 1, centred on (375, 275).
  for (const float at : {0.0f, 1.0f}) {
    LogicalProxy logic;
    logic.setClassName("And");
    logic.setName("And");
    // Gives each tile an ID of its own, as both come from the same class and name.
    logic.assignNewID();
    state->addLogicComponent(logic)->setPanelPosition(500.0f * at, 300.0f * at);
  }
  view->drawSelf();
  EXPECT_EQ(panel->draws, 2);
  EXPECT_FLOAT_EQ(panel->drawnZoom, 1.0f) << "fitted into the view";
  EXPECT_EQ(panel->drawnAt.x, 3550.0f) << "drawn in the view's place";
  EXPECT_EQ(panel->drawnAt.z, 2400.0f);
  EXPECT_FLOAT_EQ(panel->drawnAlpha, 0.5f);
  EXPECT_EQ(panel->drawnWidth, 1000.0f);
  EXPECT_EQ(panel->drawnHeight, 900.0f);
  // The offset is the negated centre of the tiles, which brings that centre to the middle of the
  // view.
  EXPECT_FLOAT_EQ(panel->drawnOffsetX, -375.0f);
  EXPECT_FLOAT_EQ(panel->drawnOffsetY, -275.0f);
  givenBack();
}

// One component stands at (5, 6) in the wiring state, and the view zooms with a base scale of 2 by
// borrowing a preview that has a place and an alpha of its own.
struct ZoomingViewTest : PictureViewsTest {
  void SetUp() override {
    PictureViewsTest::SetUp();
    state = RCPtr<WiringState>(new WiringState);
    match.holdState(*mode, state.get());
    LogicalProxy logic;
    logic.setClassName("And");
    logic.setName("And");
    // A fixed ID, because the selection texts name the component by this number.
    logic.setID(7);
    logic.setPosition(5.0f, 6.0f);
    state->addLogicComponent(logic);
    preview = place(new qvtest::RecordingPreview, "VehiclePreview", 6400, 3100, 50, 50);
    preview->setAlpha(0.25f);
    view = place(new WiringPIP("VehiclePreview", 2.0f), "WiringVehiclePIP", 4050, 3800, 1000, 900);
    view->setAlpha(0.5f);
  }
  // Sends a selection as text whose sections are parted by colons: physical components, then
  // logical ones, then wires. The view reads it without taking the event.
  void selection(const std::string& text) {
    Event event(EvWiringSelectionNotify);
    event.s = text;
    EXPECT_FALSE(view->handleComponentEvent(event));
  }
  qvtest::ScreenMatch match;
  RCPtr<WiringState> state;
  qvtest::RecordingPreview* preview = nullptr;
  WiringPIP* view = nullptr;
};

TEST_F(ZoomingViewTest, OnePhysicalComponentIsZoomedOntoAndAnythingElseResetsTheTargets) {
  selection(": 7 : : ");
  EXPECT_FLOAT_EQ(view->getTargetPanX(), 5.0f);
  EXPECT_FLOAT_EQ(view->getTargetPanY(), 6.0f);
  EXPECT_FLOAT_EQ(view->getTargetZoom(), 6.0f);
  for (const char* other : {": 7 : 3 : ", ": : : Wire1 ", ": 7 : : Wire1"}) {
    // Zooming on first makes the reset visible; otherwise the base values would already be there.
    selection(": 7 : : ");
    selection(other);
    EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f) << other;
    EXPECT_FLOAT_EQ(view->getTargetPanX(), 0.0f) << other;
  }
  qvtest::AssertRecorder asserts;
  selection(": 7 : : ");
  // With a section missing the assertion fires and the view falls back to its base scale.
  selection(": 7 : ");
  EXPECT_TRUE(asserts.fired("tokens.size() == 3"));
  EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f) << "two sections only reset the view";

  // Without scissoring no single component is zoomed onto.
  namedFlags().set("useGLScissor", false);
  selection(": 7 : : ");
  EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f);
  namedFlags().set("useGLScissor", true);

  // What cannot be read leaves the targets.
  asserts.clear();
  // The first is not a number, the second is a number no component has. In both cases the targets
  // keep the values from before.
  for (const char* unreadable : {": x7 : : ", ": 99 : : "}) {
    selection(unreadable);
    EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f) << unreadable;
  }
  EXPECT_TRUE(asserts.fired("currentProxy"));
  // Without a wiring state the ID cannot be looked up, so the assertion fires and the targets
  // stay.
  match.holdState(*mode, nullptr);
  selection(": 7 : : ");
  EXPECT_TRUE(asserts.fired("ws"));
  EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f);
}

TEST_F(ZoomingViewTest, AFrameMovesTowardTheTargetsAndGivesThePreviewBack) {
  selection(": 7 : : ");
  clock.step = 0.1f;
  gl.clear();
  view->drawSelf();
  // A frame covers a share of the remaining way, time * rate: 2 + 0.1 * 2.5 * 4 = 3 for the zoom,
  // and 0.1 * 2.1 * 5 = 1.05 for the pan in x.
  EXPECT_FLOAT_EQ(view->getZoom(), 2.0f + 0.1f * 2.5f * (6.0f - 2.0f));
  EXPECT_FLOAT_EQ(view->getPanX(), 0.1f * 2.1f * 5.0f);
  EXPECT_FLOAT_EQ(view->getPanY(), 0.1f * 2.1f * 6.0f);
  EXPECT_EQ(preview->draws, 1);
  EXPECT_FLOAT_EQ(preview->drawnZoom, view->getZoom());
  EXPECT_FLOAT_EQ(preview->drawnCenterX, view->getPanX());
  // The grid is switched off for the borrowed drawing; the preview has it on again afterwards.
  EXPECT_FALSE(preview->drawnGrid);
  EXPECT_EQ(preview->drawnAt.x, 4050.0f);
  EXPECT_FLOAT_EQ(preview->drawnAlpha, 0.5f);
  // The rectangle (3550, 3350) to (4550, 4250): pixels 355, 600 - 425, 100, 90.
  EXPECT_EQ(gl.callsNamed({"glScissor"}), (std::vector<std::string>{"glScissor(355,175,100,90)"}));
  // The preview gets back the place and alpha the fixture gave it, and the zoom and centre it had
  // by default.
  EXPECT_EQ(preview->getPosition().point().x, 6400.0f);
  EXPECT_FLOAT_EQ(preview->getAlpha(), 0.25f);
  EXPECT_TRUE(preview->getShowGrid());
  EXPECT_FLOAT_EQ(preview->getZoom(), 1.0f);
  EXPECT_FLOAT_EQ(preview->getViewCenterX(), 0.0f);
  EXPECT_FLOAT_EQ(preview->getViewCenterY(), 0.0f);

  // Cleared during the zoom: back toward the base scale and (0, 0).
  const float zoomed = view->getZoom();
  // The clearing moves the targets and not the view itself. The next frame then goes from zoom 3
  // to 3 + 0.25 * (2 - 3) = 2.75.
  view->handleComponentEvent(Event(EvWiringSelectionClearedNotify));
  view->drawSelf();
  EXPECT_LT(view->getZoom(), zoomed);
  EXPECT_FLOAT_EQ(view->getTargetZoom(), 2.0f);
  EXPECT_FLOAT_EQ(view->getTargetPanX(), 0.0f);
}

TEST_F(ZoomingViewTest, ItsOwnRectangleAroundItsCentreIsWhereItIsFound) {
  // The edges count as inside: 4050 - 500 = 3550 and 3800 - 450 = 3350 for the upper left corner,
  // 4550 and 4250 for the lower right.
  EXPECT_EQ(view->componentAt(3550.0f, 3350.0f), "WiringVehiclePIP");
  EXPECT_EQ(view->componentAt(4550.0f, 4250.0f), "WiringVehiclePIP");
  // One unit past the right edge, and below that one unit above the top, already miss the view.
  EXPECT_EQ(view->componentAt(4551.0f, 3800.0f), "");
  EXPECT_EQ(view->componentAt(4050.0f, 3349.0f), "");
}

}  // namespace
