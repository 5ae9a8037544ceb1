// The component screen's grid and preview and the vehicle slots drawn for
// real (800 by 600, Xvfb under ctest, Mesa's software renderer). Pixels are
// found through the components' own rectangles and the grid's scale.
#include "ConstructionFixture.h"
#include "GuiWindow.h"

#include "app/GLFunctions.h"
#include "construction/ChassisBrick.h"
#include "construction/PhysCompBrick.h"
#include "construction/VehicleBrick.h"
#include "construction/VehiclePreview.h"
#include "gui/Alphabet.h"
#include "gui/GuiMode.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A real window for the test's lifetime.
struct WindowTest : testing::Test {
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
    // Models upload their textures only where a GL context exists.
    namedFlags().set("haveOpenGLContext", true);
    EventDispatcher::reset();
  }
  void TearDown() override {
    namedFlags().set("haveOpenGLContext", false);
    ComponentTree::resetInstance();
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }
  static std::vector<Event> queuedEvents() {
    while (EventDispatcher::processQueue()) {
    }
    return {};
  }
  FakeDisplay display;
};

bool near(const std::array<int, 3>& pixel, int r, int g, int b, int tolerance = 40) {
  return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
         std::abs(pixel[2] - b) <= tolerance;
}

std::string show(const std::array<int, 3>& pixel) {
  return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}

// The fixture chassis in a preview of scaling 1000 in the middle of the
// screen, and the Comp21 brick.
struct PreviewPixels : qvtest::ConstructionFixture<WindowTest> {
  void SetUp() override {
    ConstructionFixture::SetUp();
    if (IsSkipped()) return;
    useFixtureChassis();
    ComponentTree::resetInstance();
    ComponentTree* tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("Main").get();
    preview = new VehiclePreview(1000.0f);
    preview->setName("VehiclePreview");
    preview->setPosition(math::Position(math::Point(4000.0f, 0.0f, 3000.0f), math::Vector::FORWARD, math::Vector::UP));
    preview->setSize(2000.0f, 2000.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(preview.get()));
    brick = new PhysCompBrick("Components/Physical/Comp21.vmf");
    tree->setAlpha(1.0f);
    queuedEvents();
  }
  void TearDown() override {
    brick = nullptr;
    preview = nullptr;
    ConstructionFixture::TearDown();
  }
  // The pixel of a grid point, from the preview's place and the grid's scale.
  std::pair<int, int> pixelOf(float gx, float gy) const {
    const math::Point& at = preview->getPosition().point();
    const float scale = preview->getGrid().getScale();
    return {static_cast<int>(std::lround((at.x - gy * scale) * kWidth / 8000.0f)),
            static_cast<int>(std::lround((at.z - gx * scale) * kHeight / 6000.0f))};
  }
  Event at(int32_t type, float gx, float gy) const {
    const std::pair<int, int> p = pixelOf(gx, gy);
    return Event(type, "", "VisibleGrid", p.first, p.second, 0, 0, 0.0f, DragCursor::kDragTag);
  }
  std::array<int, 3> pixel(const ScreenPixels& screen, float gx, float gy, int dx = 0, int dy = 0) const {
    const std::pair<int, int> p = pixelOf(gx, gy);
    return screen.at(p.first + dx, p.second + dy);
  }
  void dragComp21() {
    Event press(EvMouseDownLeft, "", "", 100, 100);
    DragHelper::getInstance()->handleEvent(press);
    Event move(EvMouseMove, "", "", 130, 100);
    DragHelper::getInstance()->handleEvent(move);
    queuedEvents();
    PhysCompBrick::startDrag(*brick->getPhysicalProxy(), &preview->getGrid(), brick.get());
  }

  RegionMode* mode = nullptr;
  RCPtr<VehiclePreview> preview;
  RCPtr<PhysCompBrick> brick;
};

TEST_F(PreviewPixels, BlueCellOutlinesLieOverTheChassis) {
  const ScreenPixels screen = drawTreeFrame(kWidth, kHeight, "preview_chassis");
  // A corner shared by four cells, and the middle of a cell.
  const std::array<int, 3> corner = pixel(screen, 0.0f, 0.0f);
  EXPECT_TRUE(near(corner, 0, 0, 255)) << show(corner);
  const std::array<int, 3> middle = pixel(screen, 0.025f, 0.025f);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 60) << show(middle);
  EXPECT_FALSE(near(middle, 0, 0, 255)) << show(middle);
  // Off the chassis: the black background.
  const std::array<int, 3> outside = pixel(screen, 0.0f, 0.3f);
  EXPECT_TRUE(near(outside, 0, 0, 0, 10)) << show(outside);
}

TEST_F(PreviewPixels, APlacedComponentIsOutlinedWhiteAndDrawnOnTheChassis) {
  dragComp21();
  ASSERT_TRUE(preview->getGrid().handleComponentEvent(at(EvMouseDragLeftQueryDrop, 0.0f, -0.025f)));
  ASSERT_TRUE(preview->getGrid().handleComponentEvent(at(EvMouseDragLeftComplete, 0.0f, -0.025f)));
  ASSERT_EQ(host.state->getPlacedComponentCount(), 1);
  queuedEvents();
  const ScreenPixels screen = drawTreeFrame(kWidth, kHeight, "preview_placed");
  // The edge between the component's two cells, and one of its cells.
  const std::array<int, 3> edge = pixel(screen, 0.0f, -0.025f);
  EXPECT_TRUE(near(edge, 255, 255, 255, 30)) << show(edge);
  const std::array<int, 3> cell = pixel(screen, 0.025f, -0.025f);
  EXPECT_GT(cell[0], cell[1] + 30) << show(cell);
  // A free cell beside it keeps the chassis's grey.
  const std::array<int, 3> free = pixel(screen, 0.025f, 0.075f);
  EXPECT_LT(std::abs(free[0] - free[1]), 30) << show(free);
}

TEST_F(PreviewPixels, ADraggedComponentsFootprintIsTheDropsAnswer) {
  dragComp21();
  // The mark is the cell's outline: look from the cell's middle out past
  // its edge for a pixel of the colour.
  const float cell = preview->getGrid().getCellSize() * kWidth / 8000.0f;
  const int reach = static_cast<int>(cell * 0.5f) + 2;
  auto markOnTheWayOut = [&](const ScreenPixels& screen, float gx, float gy, int r, int g, int b) {
    for (int dx = 0; dx <= reach; ++dx) {
      if (near(pixel(screen, gx, gy, dx, 0), r, g, b)) return true;
    }
    return false;
  };
  // The frame as the console draws it during the drag: the tree, then the
  // dragged component with its footprint at the pointer.
  auto dragFrame = [&](float gx, float gy, const std::string& name) {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ComponentTree::getInstance()->draw();
    const std::pair<int, int> p = pixelOf(gx, gy);
    float x = static_cast<float>(p.first);
    float y = static_cast<float>(p.second);
    pixelsToGuiUnits(x, y);
    enterGuiMode();
    preview->getGrid().drawComponentAt(math::Point(x, 0.0f, y), DragCursor::getInstance()->getPlacement());
    leaveGuiMode();
    return readScreen(kWidth, kHeight, name);
  };

  // On free cells: taken, and both cells yellow.
  ASSERT_TRUE(preview->getGrid().handleComponentEvent(at(EvMouseDragLeftQueryDrop, 0.0f, 0.075f)));
  const ScreenPixels fits = dragFrame(0.0f, 0.075f, "preview_dragging");
  EXPECT_TRUE(markOnTheWayOut(fits, 0.025f, 0.075f, 255, 255, 0));
  EXPECT_TRUE(markOnTheWayOut(fits, -0.025f, 0.075f, 255, 255, 0));
  EXPECT_FALSE(markOnTheWayOut(fits, 0.025f, -0.075f, 255, 255, 0));

  // At the grid's front edge: refused, and the cell past the edge is red
  // where it would lie, beside the one cell on the grid.
  EXPECT_FALSE(preview->getGrid().handleComponentEvent(at(EvMouseDragLeftQueryDrop, 0.075f, 0.075f)));
  const ScreenPixels edge = dragFrame(0.075f, 0.075f, "preview_dragging_edge");
  // The far side of the outline, past the model (which is red as well).
  const float farSide = 0.15f - preview->getGrid().getInset() / preview->getGrid().getScale();
  auto markAround = [&](const ScreenPixels& screen, float gx, float gy, int r, int g, int b) {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (near(pixel(screen, gx, gy, dx, dy), r, g, b)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(markAround(edge, farSide, 0.075f, 255, 0, 0)) << "off the grid";
  EXPECT_FALSE(markAround(edge, farSide, 0.075f, 255, 255, 0)) << "off the grid";
  EXPECT_TRUE(markOnTheWayOut(edge, 0.075f, 0.075f, 255, 255, 0)) << "the free cell on the grid";
}

// A user vehicle slot made from the fixture chassis beside an official one,
// and the chassis brick its tile is drawn from.
struct SlotPixels : PreviewPixels {
  void SetUp() override {
    PreviewPixels::SetUp();
    if (IsSkipped()) return;
    preview->setHidden(true);
    qvtest::fileTargaOfColour("textures/chassis46.tga", 8, 8, {40, 200, 200});
    user = addSlot("P_Slot_1_1", 1, 1, 2000.0f, 1000.0f);
    official = addSlot("P_Slot_1_2", 1, 2, 2000.0f, 3500.0f);
    tile = new ChassisBrick("Vehicles/Chassis46.vmf");
    tile->setPosition(math::Position(math::Point(6500.0f, 0.0f, 4500.0f), math::Vector::FORWARD, math::Vector::UP));
    tile->setSize(360.0f, 340.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(tile.get()));
    ComponentTree::getInstance()->setAlpha(1.0f);
    ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("P 1U+ 12R+"));
    queuedEvents();
  }
  void TearDown() override {
    DragHelper::getInstance()->reset();
    MatchMaker::destroyInstance();
    UserRecord::destroyInstance();
    PreviewPixels::TearDown();
  }
  VehicleSlot* addSlot(const std::string& name, int team, int slot, float x, float z) {
    VehicleSlot* made = new VehicleSlot(team, slot);
    made->setName(name);
    made->setPosition(math::Position(math::Point(x, 0.0f, z), math::Vector::FORWARD, math::Vector::UP));
    made->setSize(900.0f, 340.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(made));
    return made;
  }
  // The pixel of a GUI point inside the slot proper of the slot.
  static std::array<int, 3> slotPixel(const ScreenPixels& screen, VehicleSlot* slot, float fx, float fz) {
    ContainedVehicleSlot& proper = slot->getContainedSlot();
    const float x = slot->getPosition().point().x + proper.getPosition().point().x + fx * proper.getWidth();
    const float z = slot->getPosition().point().z + proper.getPosition().point().z + fz * proper.getHeight();
    return screen.at(static_cast<int>(x * kWidth / 8000.0f), static_cast<int>(z * kHeight / 6000.0f));
  }
  // The chassis tile dragged from its brick and dropped on the user slot.
  void dropTileOnUserSlot() {
    Event press(EvMouseDownLeft, "", "", 100, 100);
    DragHelper::getInstance()->handleEvent(press);
    Event move(EvMouseMove, "", "", 130, 100);
    DragHelper::getInstance()->handleEvent(move);
    queuedEvents();
    Event payload(EvNop);
    payload.s = "Vehicles/Chassis46.vmf";
    DragHelper::getInstance()->startValidDrag(tile->getName(), payload);
    Event drop(EvMouseDragLeftComplete, "", user->getContainedSlot().getName());
    user->handleEvent(drop);
    DragHelper::getInstance()->reset();
    queuedEvents();
  }
  VehicleSlot* user = nullptr;
  VehicleSlot* official = nullptr;
  RCPtr<ChassisBrick> tile;
};

TEST_F(SlotPixels, AUserVehicleIsFramedYellowAroundItsChassisTileAndAnOfficialSlotDarkGreen) {
  dropTileOnUserSlot();
  ASSERT_FALSE(MatchMaker::getInstance()->isSlotEmpty(1, 1)) << log.text();
  ASSERT_EQ(MatchMaker::getInstance()->getSlotExtends(1, 1), "Chassis46");
  const ScreenPixels screen = drawTreeFrame(kWidth, kHeight, "vehicle_slots");
  // The outline lies 5 % outside the slot's left edge, below the cut corner.
  const std::array<int, 3> frame = slotPixel(screen, user, -0.05f, 0.7f);
  EXPECT_TRUE(near(frame, 255, 255, 0)) << show(frame);
  const std::array<int, 3> inside = slotPixel(screen, user, 0.5f, 0.5f);
  EXPECT_TRUE(near(inside, 40, 200, 200, 60)) << show(inside);
  const std::array<int, 3> green = slotPixel(screen, official, -0.05f, 0.7f);
  EXPECT_TRUE(near(green, 0, 128, 0)) << show(green);
  const std::array<int, 3> empty = slotPixel(screen, official, 0.5f, 0.5f);
  EXPECT_TRUE(near(empty, 0, 0, 0, 10)) << show(empty);
}

// The slot the player chose keeps the yellow frame of its kind between
// its tile and the white highlight, and the tile keeps to the slot even
// when its brick is scaled up for a larger cell of the vehicle bin.
TEST_F(SlotPixels, TheChosenSlotShowsItsTileInsideTheYellowFrameInsideTheHighlight) {
  dropTileOnUserSlot();
  ASSERT_FALSE(MatchMaker::getInstance()->isSlotEmpty(1, 1)) << log.text();
  tile->setScaleX(1.8f);
  tile->setScaleZ(1.8f);
  user->setHighlighted(true);
  const ScreenPixels screen = drawTreeFrame(kWidth, kHeight, "vehicle_slot_chosen");
  // Across the slot at 70 % of its height, from 20 % left of it to 20 %
  // right of it: the colours the pixels show, left to right, each run of
  // one colour written once and the background left out.
  std::string seen;
  ContainedVehicleSlot& proper = user->getContainedSlot();
  const float x0 = user->getPosition().point().x + proper.getPosition().point().x;
  const float z = user->getPosition().point().z + proper.getPosition().point().z + 0.7f * proper.getHeight();
  const int y = static_cast<int>(z * kHeight / 6000.0f);
  const int from = static_cast<int>((x0 - 0.2f * proper.getWidth()) * kWidth / 8000.0f);
  const int to = static_cast<int>((x0 + 1.2f * proper.getWidth()) * kWidth / 8000.0f);
  for (int x = from; x <= to; ++x) {
    const std::array<int, 3> p = screen.at(x, y);
    char kind = '.';
    if (near(p, 255, 255, 255, 30)) {
      kind = 'W';
    } else if (near(p, 255, 255, 0, 30)) {
      kind = 'Y';
    } else if (near(p, 40, 200, 200, 60)) {
      kind = 'T';
    }
    if (kind != '.' && (seen.empty() || seen.back() != kind)) seen += kind;
  }
  EXPECT_EQ(seen, "WYTYW") << "highlight, frame, tile, frame, highlight";
}

}  // namespace
