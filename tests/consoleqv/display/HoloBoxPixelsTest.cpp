// A holo box drawn for real into an 800 by 600 window (Xvfb under ctest,
// Mesa's software renderer), at opacity 1: GUI (400, 1000), 7200 by 800, so
// pixels 40 to 760 by 100 to 180, with fifteen fake bricks in rows of 12 and
// 3, each drawing a solid colour of its own over its own size. The pointer
// is moved as SDL delivers it: button events pushed into SDL's queue and
// SDL_WarpMouse, one step per frame. Skips when no X server answers.

#include "BrickClasses.h"
#include "FakeBricks.h"
#include "FakeClock.h"
#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "construction/PhysicalHoloBox.h"
#include "event/EventDispatcher.h"
#include "event/SDLMouse.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/MouseCursor.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/GameFileFolder.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <set>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The box's pixels and its cells (720 / 9 = 80 pixels square).
constexpr int kLeft = 40;
constexpr int kRight = 760;
constexpr int kTop = 100;
constexpr int kBottom = 180;
constexpr int kCell = 80;

using Rgb = std::array<int, 3>;

// Brick n of the fifteen (row 0 holds 0 to 11, row 1 holds 12 to 14).
Rgb brickColor(int n) { return {255, 16 * n, 64}; }

bool isBrickColor(const Rgb& seen) {
  for (int n = 0; n < 15; ++n) {
    if (seen == brickColor(n)) return true;
  }
  return false;
}

class HoloBoxPixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
    util::RegistryMap::lookup(MouseCursor::kSettingKey).setString("models/no_such_cursor.cob");
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    event::DragStatus::install(DragHelper::getInstance());
    qvtest::BrickClasses::writeInto(gameFiles);
    savedProgramDirectory = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(gameFiles.path());
    AssetTree::getInstance()->sweepDirectory("Components/Physical");
    clock.at(100);

    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Screen", true);
    RegionMode& mode = *tree->regionWithName("Screen")->getOrCreateMode("Main");
    box = new PhysicalHoloBox;
    box->setName("physHB");
    box->setPosition(math::Position(math::Point(400.0f, 0.0f, 1000.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    box->setSize(7200.0f, 800.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(box.get()));
    std::set<std::string> paths;
    for (int column = 0; column < 12; ++column) paths.insert(qvtest::BrickClasses::classFile(qvtest::BrickClasses::gridName(0, column)));
    for (int column = 0; column < 3; ++column) paths.insert(qvtest::BrickClasses::classFile(qvtest::BrickClasses::gridName(1, column)));
    box->populateBricks("", paths, physical);
    int n = 0;
    for (const auto& row : box->getDisplayedBricks()) {
      for (const RCPtr<HoloBrick>& brick : row.second) {
        const Rgb color = brickColor(n++);
        static_cast<qvtest::FakeBrick&>(*brick).color = Color(color[0], color[1], color[2]);
      }
    }
    tree->setAlpha(1.0f);
    // The pointer rests below the box.
    warp(400, 400);
    SDLMouse::getInstance()->setPosition(400, 400);
    SDL_GetRelativeMouseState(nullptr, nullptr);
  }
  void TearDown() override {
    box = nullptr;
    ComponentTree::resetInstance();
    qvtest::BrickClasses::forget();
    if (!savedProgramDirectory.empty()) AssetTree::getInstance()->setProgramDirectory(savedProgramDirectory);
    event::DragStatus::install(nullptr);
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  static void warp(int x, int y) {
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    SDL_PumpEvents();
  }
  static void pushButton(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }
  // One pass of the game's input and a drawn frame: SDL's queue pumped, the
  // mouse read, every event delivered.
  ScreenPixels frame(const std::string& name) {
    SDL_PumpEvents();
    SDLMouse::getInstance()->update();
    while (EventDispatcher::processQueue()) {
    }
    return drawTreeFrame(kWidth, kHeight, name);
  }

  FakeDisplay display;
  qvtest::GameFileFolder gameFiles;
  std::string savedProgramDirectory;
  qvtest::FakeMoverClock clock;
  qvtest::FakeBrickFactory physical;
  ComponentTree* tree = nullptr;
  RCPtr<PhysicalHoloBox> box;
};

const Rgb kEdgeBar = {0, 128, 0};

}  // namespace

TEST_F(HoloBoxPixels, ACellShowsItsBrickInsideTheMarginAndTheEdgeBarsFrameTheBox) {
  const ScreenPixels screen = frame("holobox_rest.tga");
  EXPECT_EQ(screen.at(80, 140), brickColor(0)) << "the centre of cell 0";
  EXPECT_FALSE(isBrickColor(screen.at(43, 140))) << "inside the cell's 12% margin";
  EXPECT_EQ(screen.at(80 + 4 * kCell, 140), brickColor(4));
  // Lines 2 pixels wide centred on the box's edges x 40 and x 760, from
  // y 108 down to y 172 (the end pixel not drawn).
  for (const int y : {108, 140, 171}) {
    for (const int x : {kLeft - 1, kLeft, kRight - 1, kRight}) EXPECT_EQ(screen.at(x, y), kEdgeBar) << x << ", " << y;
  }
  for (const int x : {kLeft - 2, kLeft + 1, kRight - 2, kRight + 1}) {
    EXPECT_NE(screen.at(x, 140), kEdgeBar) << "the bars are 2 pixels wide, at x " << x;
  }
  EXPECT_NE(screen.at(kLeft, 107), kEdgeBar) << "the bars begin at y 108";
  EXPECT_NE(screen.at(kLeft, 172), kEdgeBar) << "the bars end at y 172";
}

TEST_F(HoloBoxPixels, AViewScrolledByHalfACellDrawsNoBrickLeftOfTheBox) {
  box->getCursor().dragBy(0.5f, 0.0f);
  const ScreenPixels screen = frame("holobox_half.tga");
  for (int y = kTop; y < kBottom; y += 4) {
    for (int x = 0; x < kLeft; ++x) ASSERT_FALSE(isBrickColor(screen.at(x, y))) << "at (" << x << ", " << y << ")";
  }
  // Half of cell 0 went out: the next brick's left half shows in its place.
  EXPECT_EQ(screen.at(kLeft + kCell / 2 + 20, 140), brickColor(1));
}

TEST_F(HoloBoxPixels, ARightDragOfTwoCellsSettlesWithTheThirdBrickInTheFirstCell) {
  const int startX = 400;
  const int y = 140;
  warp(startX, y);
  frame("holobox_drag_0.tga");
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, startX, y);
  frame("holobox_drag_1.tga");
  ASSERT_FALSE(MouseCursor::getInstance()->isVisible()) << "the drag hides the pointer";
  // 160 pixels to the left in steps of 20, one per frame.
  for (int step = 1; step <= 8; ++step) {
    warp(startX - 20 * step, y);
    frame("holobox_drag_step.tga");
  }
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, startX - 160, y);
  frame("holobox_drag_release.tga");
  // The glide to whole cells ends well within a second.
  clock.advance(1000);
  const ScreenPixels settled = frame("holobox_drag_settled.tga");
  float scrollX = 0.0f;
  float scrollZ = 0.0f;
  box->getCursor().getScroll(scrollX, scrollZ);
  EXPECT_FLOAT_EQ(scrollX, 2.0f);
  EXPECT_EQ(settled.at(80, 140), brickColor(2)) << "brick 2 in cell 0";
  EXPECT_EQ(settled.at(80 + kCell, 140), brickColor(3));
}
