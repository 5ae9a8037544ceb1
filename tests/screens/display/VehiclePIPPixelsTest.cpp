// The vehicle view drawn for real into an 800 by 600 window (Xvfb under
// ctest, Mesa's software renderer): 2000 by 2000 GUI units at (1000, 1000),
// so pixels 100 to 300 by 100 to 300, showing the chassis of the game's
// "WheelM" from the game folder, as the current slot's wiring state names
// it. Skips when no X server answers.
#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "ScreenMatch.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "screens/vehicle/VehiclePIP.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/EngineClock.h"
#include "graphics/StructureBank.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/TestHome.h"
#include "util/SlowableClock.h"
#include "wiring/WiringState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr const char* kChassis = "models/vehicles/wheelm.cob";

// A clock whose last graphics tick lasted as long as the test says.
class StepClock : public SlowableClock {
public:
  // The time source stands still at 0, so the only passage of time the view can get from this
  // clock is `step`.
  StepClock() : SlowableClock([] { return 0u; }) {}
  float getGraphicsDeltaT() override { return step; }
  float step = 0.0f;
};

// The channels are summed, out of at most 765, so antialiased edges of light text can still count
// while dark pixels do not.
bool isLight(const std::array<int, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] > 300; }

class VehiclePIPPixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    // Skipping returns from SetUp at once, but TearDown still runs and must cope with members that
    // were not set.
    if (!skip.empty()) GTEST_SKIP() << skip;
    graphics::setEngineClock(&clock);
    EventDispatcher::reset();
    // The asset tree is shared by the whole executable, so its directory is kept here and put back
    // in TearDown.
    savedRoot = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(qvtest::gameDir());
    AssetTree::getInstance()->sweepDirectory("textures");
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Screen", true);
    RegionMode& mode = *tree->regionWithName("Screen")->getOrCreateMode("Main");
    state = RCPtr<WiringState>(new WiringState);
    state->setChassisModel(kChassis);
    state->setName("Rover");
    // Also adds the GUI slot "VS_Slot_1_1" to the mode; the event below uses that name as its
    // sender.
    MatchSlot* slot = match.holdState(mode, state.get(), "VS");
    ASSERT_NE(slot, nullptr);
    // holdState only attaches the wiring state. No vehicle file is read here, so the marks of a
    // loaded vehicle are set by hand.
    slot->loaded = true;
    slot->hasWiring = true;
    slot->vmfPath = "Vehicles/ada/Rover.vmf";
    view = new VehiclePIP;
    view->setName("VehicleChassisPIP");
    view->setPosition(math::Position(math::Point(1000.0f, 0.0f, 1000.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    view->setSize(2000.0f, 2000.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(view));
    tree->setAlpha(1.0f);
    Event picked(EvSlotVehicleSelected, "VS_Slot_1_1");
    picked.i = 0x101;
    view->handleComponentEvent(picked);
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    // Empty when SetUp skipped before saving it; the directory was then not changed either.
    if (!savedRoot.empty()) AssetTree::getInstance()->setProgramDirectory(savedRoot);
    // The engine was given a pointer to a member of this fixture, which must be withdrawn before
    // the fixture is destroyed.
    graphics::setEngineClock(nullptr);
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  // Members are destroyed in reverse order, so the display outlives the clock, match setup and
  // wiring state declared after it.
  FakeDisplay display;
  StepClock clock;
  qvtest::ScreenMatch match;
  RCPtr<WiringState> state;
  std::string savedRoot;
  ComponentTree* tree = nullptr;
  VehiclePIP* view = nullptr;
};

TEST_F(VehiclePIPPixels, TheChassisTurnsInsideTheViewAndTheLabelSitsBelowIt) {
  ASSERT_EQ(view->getMode(), VehiclePIP::kShowSlotVehicle);
  ASSERT_NE(view->getStructure(), nullptr) << "the chassis model loads from the game folder";
  // A step of 0 draws the first frame without turning the model. The step of 0.5 then turns it to
  // 60 degrees, a rate of 120 degrees per unit of step.
  clock.step = 0.0f;
  const ScreenPixels first = drawTreeFrame(kWidth, kHeight, "vehicle_pip_0.tga");
  clock.step = 0.5f;
  const ScreenPixels turned = drawTreeFrame(kWidth, kHeight, "vehicle_pip_60.tga");
  EXPECT_FLOAT_EQ(view->getAngle(), 60.0f);

  int lit = 0;
  int changed = 0;
  int outside = 0;
  // Every second pixel in both directions is enough: the checked part of the view still gives 100
  // by 85, or 8500, samples.
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      // The view reaches down to row 300, but its last 30 rows hold the label and are left out.
      // Changes in rows 270 to 300 count neither as inside nor as outside, at any column.
      const bool inView = x >= 100 && x < 300 && y >= 100 && y < 270;
      if (inView && first.at(x, y) != std::array<int, 3>{0, 0, 0}) ++lit;
      if (first.at(x, y) != turned.at(x, y)) {
        if (inView) {
          ++changed;
        } else if (y < 270 || y > 300) {
          ++outside;
        }
      }
    }
  }
  EXPECT_GT(lit, 100) << "the model covers part of the view";
  EXPECT_GT(changed, 50) << "a turn of 60 degrees moves it";
  EXPECT_EQ(outside, 0) << "nothing changes outside the view";

  // The label "Rover" begins near (x + 0.1 w, y + 0.9 h) = (120, 280).
  int firstLightX = -1;
  int firstLightY = -1;
  // Goes column by column from the left, and down each column, so it stops at the topmost light
  // pixel of the leftmost light column. The break ends the inner loop and the condition on
  // firstLightX the outer one. If nothing is light, both stay -1 and both checks below fail.
  for (int x = 100; x < 200 && firstLightX < 0; ++x) {
    for (int y = 270; y < 310; ++y) {
      if (isLight(turned.at(x, y))) {
        firstLightX = x;
        firstLightY = y;
        break;
      }
    }
  }
  EXPECT_NEAR(firstLightX, 120, 4);
  EXPECT_NEAR(firstLightY, 283, 6);
}

}  // namespace
