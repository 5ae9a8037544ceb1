#ifndef QV_TESTS_CONSTRUCTION_GRIDFIXTURE_H
#define QV_TESTS_CONSTRUCTION_GRIDFIXTURE_H

#include "ConstructionFixture.h"
#include "construction/PhysCompBrick.h"
#include "construction/VehiclePreview.h"
#include "construction/VisibleGrid.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qvtest {

// One outline the grid drew: the box its strip covers and its colour.
struct Outline {
  float minX, maxX, minZ, maxZ;
  std::array<uint8_t, 4> color;
  float centerX() const { return (minX + maxX) * 0.5f; }
  float centerZ() const { return (minZ + maxZ) * 0.5f; }
  float extent() const { return maxX - minX; }
};

// The fixture chassis as the current vehicle, a preview of scaling 1000 at
// GUI (4000, 3000) named "VehiclePreview" in the console's tree, and the
// Comp21 brick. Grid point (gx, gy) is at pixel (400 - 400 gy, 300 - 400 gx);
// cell centres are gx = -0.075 + 0.05 k, gy = -0.125 + 0.05 m.
struct GridTest : ConstructionTest {
  static constexpr float kScaling = 1000.0f;

  void SetUp() override {
    ConstructionTest::SetUp();
    useFixtureChassis();
    ComponentTree::resetInstance();
    ComponentTree* tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("Main");
    preview = new VehiclePreview(kScaling);
    preview->setName("VehiclePreview");
    preview->setPosition(math::Position(math::Point(4000.0f, 0.0f, 3000.0f), math::Vector::FORWARD, math::Vector::UP));
    preview->setSize(1000.0f, 1000.0f);
    preview->setAlpha(1.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(preview.get()));
    brick = new PhysCompBrick("Components/Physical/Comp21.vmf");
    mode.addComponent(RCPtr<ConsoleComponent>(brick.get()));
    DragHelper::getInstance()->reset();
    queuedEvents();
  }
  void TearDown() override {
    brick = nullptr;
    preview = nullptr;
    ConstructionTest::TearDown();
  }

  construction::VisibleGrid& grid() { return preview->getGrid(); }
  static std::pair<int, int> pixelOf(float gx, float gy) {
    return {static_cast<int>(std::lround(400.0f - 400.0f * gy)), static_cast<int>(std::lround(300.0f - 400.0f * gx))};
  }
  static Event at(int32_t type, const std::string& target, float gx, float gy, const std::string& text = "") {
    const std::pair<int, int> p = pixelOf(gx, gy);
    return Event(type, "", target, p.first, p.second, 0, 0, 0.0f, text);
  }
  // A press and a move past the drag threshold, as the mouse delivers
  // them: the helper is dragging with that button (the events it queued
  // are dropped).
  static void armDrag(bool left, int x = 400, int y = 300) {
    DragHelper* helper = DragHelper::getInstance();
    Event press(left ? EvMouseDownLeft : EvMouseDownRight, "", "", x, y);
    helper->handleEvent(press);
    Event move(EvMouseMove, "", "", x + 20, y);
    helper->handleEvent(move);
    queuedEvents();
  }
  // Starts the drag of a new Comp21 from the brick, as the drag helper
  // would, and answers the payload the helper was given.
  Event dragFromBrick() {
    armDrag(true);
    EXPECT_TRUE(brick->handleComponentEvent(Event(EvMouseDragLeftStart, "", brick->getName())));
    return DragHelper::getInstance()->getDragStartEvent();
  }
  // Picks up the component at the point on the grid.
  bool pickUp(float gx, float gy) {
    armDrag(true);
    return grid().handleComponentEvent(at(EvMouseDragLeftStart, "VisibleGrid", gx, gy));
  }
  // The grid's answer to a drop query at the point.
  bool query(float gx, float gy) {
    return grid().handleComponentEvent(at(EvMouseDragLeftQueryDrop, "VisibleGrid", gx, gy, DragCursor::kDragTag));
  }
  // Places a Comp21 at the point through a whole drop.
  void placeAt(float gx, float gy) {
    dragFromBrick();
    ASSERT_TRUE(query(gx, gy));
    brick->handleComponentEvent(Event(EvMouseDragLeftComplete, "", brick->getName()));
    ASSERT_TRUE(grid().handleComponentEvent(at(EvMouseDragLeftComplete, "VisibleGrid", gx, gy, DragCursor::kDragTag)));
  }
  // The outlines drawn since the last clear, in order.
  std::vector<Outline> outlines() const {
    std::vector<Outline> found;
    for (const RecordingGL::Draw& draw : gl.draws()) {
      if (draw.call != "glDrawArrays" || draw.mode != GL_QUAD_STRIP) continue;
      Outline o{1e9f, -1e9f, 1e9f, -1e9f, draw.color};
      for (size_t v = 0; v + 2 < draw.vertices.values.size() + 1; v += 3) {
        o.minX = std::min(o.minX, draw.vertices.values[v]);
        o.maxX = std::max(o.maxX, draw.vertices.values[v]);
        o.minZ = std::min(o.minZ, draw.vertices.values[v + 2]);
        o.maxZ = std::max(o.maxZ, draw.vertices.values[v + 2]);
      }
      found.push_back(o);
    }
    return found;
  }
  int placedCount() { return host.state->getPlacedComponentCount(); }

  RCPtr<VehiclePreview> preview;
  RCPtr<PhysCompBrick> brick;
};

inline bool sameColor(const std::array<uint8_t, 4>& color, int r, int g, int b) {
  return color[0] == r && color[1] == g && color[2] == b;
}

}  // namespace qvtest

#endif
