/*
 * Tests the vehicle preview as the meeting point of model, grid and mouse. Left-button events are
 * handed to the grid, while a right drag turns the model, adding up pointer movement and putting
 * the pointer back to its anchor after each step. Drawing depends on that state: the grid's
 * outlines vanish during a turn or when switched off. Hit test and drawn area are both measured on
 * the chassis around the preview's position, and neither finds anything without a current vehicle.
 */
#include "GridFixture.h"

#include "event/SDLMouse.h"
#include "support/DummyVideo.h"

#include <cmath>

namespace {

using qvtest::GridTest;

struct PreviewTest : GridTest {
  bool handle(int32_t type, int x, int y, const std::string& target = "VehiclePreview") {
    Event event(type, "", target, x, y);
    return preview->handleComponentEvent(event);
  }
  // Leaves the helper dragging with the right button and the queue empty, so a test sees just the
  // events its own calls post. The 20 pixel move is needed to pass the drag threshold.
  void armRightDrag(int x, int y) {
    DragHelper* helper = DragHelper::getInstance();
    Event press(EvMouseDownRight, "", "", x, y);
    helper->handleEvent(press);
    Event move(EvMouseMove, "", "", x + 20, y);
    helper->handleEvent(move);
    queuedEvents();
  }
  // Outlines are drawn as quad strips, so counting the strips counts the outlined cells.
  int outlineCount() const {
    int count = 0;
    for (const RecordingGL::Draw& draw : gl.draws()) count += draw.mode == GL_QUAD_STRIP;
    return count;
  }
};

TEST_F(PreviewTest, TheGridsNameFindsThePreview) {
  // The grid is not in the tree itself; the preview answers for its name, so events aimed at the
  // grid arrive here.
  EXPECT_EQ(ComponentTree::getInstance()->findComponent("VisibleGrid"), preview.get());
  EXPECT_EQ(ComponentTree::getInstance()->findComponent("vehiclepreview"), preview.get());
  EXPECT_EQ(preview->componentWithName("Other"), nullptr);
}

TEST_F(PreviewTest, LeftButtonEventsReachTheGridAsItsOwn) {
  placeAt(0.0f, -0.025f);
  host.state->deselectAll();
  queuedEvents();
  qvtest::EventCollector atOnce;
  EventDispatcher::addHandler(&atOnce, EventDispatcher::kPriorityScreens);
  // Grid point 0.025, -0.025 is pixel 410, 290, on the component just placed.
  const std::pair<int, int> p = pixelOf(0.025f, -0.025f);
  EXPECT_TRUE(handle(EvMouseDownLeft, p.first, p.second));
  EventDispatcher::removeHandler(&atOnce);
  ASSERT_EQ(atOnce.events.size(), 1u);
  // The event was aimed at the preview, but what follows from it carries the grid's name as
  // sender.
  EXPECT_EQ(atOnce.events[0].sender, "VisibleGrid");
  // Off the model and the grid: nothing is hit.
  EXPECT_EQ(preview->componentAt(7000.0f, 500.0f), "");
  EXPECT_EQ(preview->componentAt(4000.0f, 3000.0f), "VehiclePreview");
  // A right press while not turning goes to the grid, which does not take it.
  EXPECT_FALSE(handle(EvMouseDownRight, 400, 300));
}

TEST_F(PreviewTest, ARightDragTurnsTheModelAndKeepsThePointerAtTheAnchor) {
  // Warping the system pointer needs a running SDL video mode, so this has to come before the
  // drag.
  qvtest::DummyVideo video;
  ASSERT_TRUE(video.up());
  armRightDrag(400, 300);
  EXPECT_TRUE(handle(EvMouseDragRightStart, 400, 300));
  EXPECT_TRUE(preview->isRotating());
  EXPECT_EQ(DragHelper::getInstance()->getDragInitiator(), "VehiclePreview");
  EXPECT_EQ(typeNames(queuedEvents()), std::vector<std::string>{"VehiclePreviewRotationStartUI"});
  // Twice half the screen's width: 8000 GUI units.
  for (int move = 0; move < 2; ++move) {
    // Each round moves 400 pixels, or 4000 GUI units, from the anchor. Without the return to 400
    // the second round would add nothing, and the sum would stay at 4000 instead of reaching 8000.
    SDL_WarpMouse(800, 300);  // the player's hand
    EXPECT_TRUE(handle(EvMouseDragRightQueryDrop, 800, 300));
    EXPECT_EQ(SDLMouse::getInstance()->getX(), 400);
    EXPECT_EQ(SDLMouse::getInstance()->getY(), 300);
    EXPECT_EQ(qvtest::DummyVideo::pointer(), std::make_pair(400, 300)) << "the system's pointer at the anchor too";
  }
  EXPECT_FLOAT_EQ(preview->getYawDrag(), 8000.0f);
  EXPECT_FLOAT_EQ(preview->getPitchDrag(), 0.0f);
  gl.clear();
  preview->drawSelf();
  const auto turn = std::find_if(gl.matrices().begin(), gl.matrices().end(),
                                 [](const RecordingGL::Matrix& m) { return m.call == "glMultMatrixf"; });
  ASSERT_NE(turn, gl.matrices().end());
  // 1.2 turns about the forward axis: 72 degrees.
  const std::array<float, 16>& m = turn->m;
  // An unchanged x axis with a cosine in element 5 is a rotation about x. The sine is compared
  // without its sign, so the direction of the turn is left open.
  EXPECT_NEAR(m[0], 1.0f, 1e-3);
  EXPECT_NEAR(m[5], std::cos(72.0f * 3.14159265f / 180.0f), 1e-3);
  EXPECT_NEAR(std::fabs(m[6]), std::sin(72.0f * 3.14159265f / 180.0f), 1e-3);
  EXPECT_EQ(outlineCount(), 0);
  EXPECT_TRUE(handle(EvMouseDragRightComplete, 400, 300));
  EXPECT_FALSE(preview->isRotating());
  EXPECT_EQ(typeNames(queuedEvents()), std::vector<std::string>{"VehiclePreviewRotationEndUI"});
  gl.clear();
  preview->drawSelf();
  EXPECT_EQ(gl.count("glMultMatrixf(ptr)"), 0);
  // One outline for each of the 4 by 6 cells, back as soon as the turn is over.
  EXPECT_EQ(outlineCount(), 24);
}

TEST_F(PreviewTest, HelpEndsTheTurn) {
  armRightDrag(400, 300);
  handle(EvMouseDragRightStart, 400, 300);
  queuedEvents();
  // Help comes with no target and while the button is still held. The turn must end with the same
  // event as a normal release, so that listeners are not left waiting.
  handle(EvHelpToggle, 0, 0, "");
  EXPECT_FALSE(preview->isRotating());
  EXPECT_EQ(typeNames(queuedEvents()), std::vector<std::string>{"VehiclePreviewRotationEndUI"});
}

TEST_F(PreviewTest, OverTheVehicleIgnoresZoomAndViewCentre) {
  // The chassis reaches 0.15 to the side, which puts its edge at 4600; the two points are 4560 and
  // 4640.
  const float inside[2] = {4000.0f + 0.14f * 4000.0f, 3000.0f};
  const float outside[2] = {4000.0f + 0.16f * 4000.0f, 3000.0f};
  EXPECT_TRUE(preview->isOverVehicle(inside[0], inside[1]));
  EXPECT_FALSE(preview->isOverVehicle(outside[0], outside[1]));
  // At three times the size the outside point would be over the vehicle if zoom counted, so its
  // unchanged answer is the telling one.
  preview->setZoom(3.0f);
  preview->setViewCenter(0.1f, 0.1f);
  EXPECT_TRUE(preview->isOverVehicle(inside[0], inside[1]));
  EXPECT_FALSE(preview->isOverVehicle(outside[0], outside[1]));
  host.current = false;
  EXPECT_FALSE(preview->isOverVehicle(inside[0], inside[1]));
}

// Placed by the chassis's origin with no size of its own, the preview
// covers the model seen from above: 0.15 either side and 0.1 ahead and
// behind at scale 4000, where the hit test finds the vehicle.
TEST_F(PreviewTest, ItsAreaIsTheChassisSeenFromAboveWhereTheHitTestFindsIt) {
  VehiclePreview::Area area;
  ASSERT_TRUE(preview->drawnArea(area));
  EXPECT_NEAR(area.x0, 3400.0f, 1.0f);
  EXPECT_NEAR(area.x1, 4600.0f, 1.0f);
  EXPECT_NEAR(area.z0, 2600.0f, 1.0f);
  EXPECT_NEAR(area.z1, 3400.0f, 1.0f);
  const float midX = (area.x0 + area.x1) / 2.0f, midZ = (area.z0 + area.z1) / 2.0f;
  // A positive step moves 10 units inward from each edge and a negative one 10 units outward, so
  // each side is tested just within and just beyond its border.
  for (const float step : {10.0f, -10.0f}) {
    const bool inside = step > 0.0f;
    EXPECT_EQ(preview->isOverVehicle(area.x0 + step, midZ), inside);
    EXPECT_EQ(preview->isOverVehicle(area.x1 - step, midZ), inside);
    EXPECT_EQ(preview->isOverVehicle(midX, area.z0 + step), inside);
    EXPECT_EQ(preview->isOverVehicle(midX, area.z1 - step), inside);
  }
  // The area moves with the preview.
  preview->setPosition(math::Position(math::Point(1000.0f, 0.0f, 500.0f), math::Vector::FORWARD, math::Vector::UP));
  ASSERT_TRUE(preview->drawnArea(area));
  // The half sizes 600 and 400 stay the same: 1000 - 600 = 400 and 500 + 400 = 900.
  EXPECT_NEAR(area.x0, 400.0f, 1.0f);
  EXPECT_NEAR(area.z1, 900.0f, 1.0f);
  host.current = false;
  EXPECT_FALSE(preview->drawnArea(area));
}

TEST_F(PreviewTest, ModelThenComponentsThenGridInTheSameFrame) {
  placeAt(0.0f, -0.025f);
  gl.clear();
  preview->drawSelf();
  const std::vector<std::string> calls = gl.calls();
  const auto depthScale = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.rfind("glScalef(1,", 0) == 0;
  });
  ASSERT_NE(depthScale, calls.end());
  // 1200 / (4 hx) with hx 0.1.
  EXPECT_EQ(*depthScale, glCall("glScalef", 1.0f, 3000.0f, 1.0f));
  EXPECT_NE(std::find(calls.begin(), calls.end(), glCall("glScalef", 4000.0f, 1.0f, 4000.0f)), calls.end());
  // The placed component is moved to its place on the chassis.
  const PhysicalProxy* placed = host.state->getPlacedComponent(0);
  // The offsets are in chassis units, not GUI units; the scale of 4000 enlarges them along with
  // the model.
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      glCall("glTranslatef", placed->getX(), placed->getY(), placed->getHeight())),
            calls.end());
  // The placed component takes no outline away: the count is the same as for an empty grid.
  EXPECT_EQ(outlineCount(), 24);
  preview->setShowGrid(false);
  gl.clear();
  preview->drawSelf();
  EXPECT_EQ(outlineCount(), 0);
}

TEST_F(PreviewTest, AFlatChassisIsDrawnWithoutADepthScale) {
  // With no height, 1200 / (4 hx) would divide by zero. The depth scale has to be left out, or
  // infinities and NaNs would get into the GL calls.
  host.state->setChassisModel("models/flatchassis.cob");
  gl.clear();
  preview->drawSelf();
  for (const std::string& call : gl.calls()) {
    EXPECT_EQ(call.find("inf"), std::string::npos) << call;
    EXPECT_EQ(call.find("nan"), std::string::npos) << call;
  }
  EXPECT_EQ(std::count_if(gl.calls().begin(), gl.calls().end(),
                          [](const std::string& call) { return call.rfind("glScalef(1,", 0) == 0; }),
            0)
      << ::testing::PrintToString(gl.calls());
}

}  // namespace
