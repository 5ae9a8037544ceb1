/*
 * Checks how construction::VisibleGrid draws a chassis's cells, finds the one under the mouse, and
 * carries a component through pick-up, drag, drop or cancel. The GridTest and HoverTest cases call
 * the grid directly, then read the recorded GL outlines, host.state and the queued events.
 * GridMouseTest queues raw mouse events instead and lets the dispatcher and DragHelper work out
 * the drag. Drag state also lives in DragCursor, DragHelper and PhysCompBrick, so several tests
 * check its release there too. In GridTest a cell is 0.05 grid units or 200 GUI units, with gx
 * running against z and gy against x.
 */
#include "GridFixture.h"

#include "util/XMsg.h"
#include "wiring/APGridList.h"

namespace {

using qvtest::GridTest;
using qvtest::Outline;
using qvtest::sameColor;

// One constructor argument fixes the sizes: 10 gives a scale of 40, and a cell of 0.05 grid units
// is then 0.05 * 40 = 2. Hovering nothing is -1 because 0 is the index of the first grid.
TEST(VisibleGridSizes, FollowTheScaling) {
  construction::VisibleGrid grid(10.0f);
  EXPECT_FLOAT_EQ(grid.getScale(), 40.0f);
  EXPECT_FLOAT_EQ(grid.getCellSize(), 2.0f);
  EXPECT_FLOAT_EQ(grid.getInset(), 0.24f);
  EXPECT_EQ(grid.getName(), "VisibleGrid");
  EXPECT_EQ(grid.getHoveredGrid(), -1);
  EXPECT_FALSE(grid.isMoving());
}

// The offset from the centre depends on which way the set faces. With c = 2, facing n or s gives x
// = 100 - 3 = 97 and z = 200, while e or w gives x = 100 - 2 = 98 and z = 200 + 3 = 203.
TEST(VisibleGridSizes, UpperLeftCornerByFacing) {
  // Capturing starts before the valid facings are tried, so the exact match at the end also proves
  // that those four logged nothing.
  qvtest::LogCapture log;
  construction::VisibleGrid grid(10.0f);
  const float c = grid.getCellSize();
  const math::Point center(100.0f, 0.0f, 200.0f);
  const AttachPointSet set(0.1f, 0.15f, math::Point());  // 2 by 3 units
  ASSERT_EQ(set.getXUnits(), 2);
  ASSERT_EQ(set.getYUnits(), 3);
  for (char facing : {'n', 's'}) {
    const math::Point p = grid.getUpperLeft(0, 0, center, set, facing);
    EXPECT_FLOAT_EQ(p.x, center.x - 1.5f * c);
    EXPECT_FLOAT_EQ(p.z, center.z);
  }
  for (char facing : {'e', 'w'}) {
    const math::Point p = grid.getUpperLeft(0, 0, center, set, facing);
    EXPECT_FLOAT_EQ(p.x, center.x - c);
    EXPECT_FLOAT_EQ(p.z, center.z + 1.5f * c);
  }
  // An unknown facing is not fatal: it yields a point at zero and one log line.
  const math::Point none = grid.getUpperLeft(0, 0, center, set, 'q');
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.z, 0.0f);
  EXPECT_EQ(log.text(), "VisibleGrid::getUpperLeft: Facing enum not found.\n");
}

// With host.current false the grid must be inert. The points used would otherwise count: (4000,
// 3000) is the middle of the chassis on the screen, and (0, -0.025) is where other tests drop a
// component successfully.
TEST_F(GridTest, WithoutAVehicleNothingIsDrawnHitOrHovered) {
  host.current = false;
  gl.clear();
  grid().drawSelf();
  EXPECT_TRUE(gl.calls().empty());
  EXPECT_EQ(grid().componentAt(4000.0f, 3000.0f), "");
  grid().updateHoveredGrid(0.0f, 0.0f);
  EXPECT_EQ(grid().getHoveredGrid(), -1);
  EXPECT_FALSE(query(0.0f, -0.025f));
}

TEST_F(GridTest, DrawsOneSquarePerCellAroundItsCentre) {
  gl.clear();
  grid().drawSelf();
  const std::vector<Outline> drawn = outlines();
  ASSERT_EQ(drawn.size(), 24u);
  // drawSelf() puts its outlines around the grid's own origin, so the centres here lie near zero.
  // drawComponentAt() is given a screen position instead, and its outlines come out around (4000,
  // 3000).
  const float cell = grid().getCellSize();
  // The cell of grid point (0.025, 0.025): GUI offset (-100, -100) from the origin.
  const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Outline& o) {
    return std::fabs(o.centerX() + cell * 0.5f) < 0.5f && std::fabs(o.centerZ() + cell * 0.5f) < 0.5f;
  });
  EXPECT_TRUE(found);
  for (const Outline& o : drawn) EXPECT_TRUE(sameColor(o.color, 0, 0, 255));
  // The 6 by 4 cells span the chassis: 6 cells across, 4 down.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const Outline& o : drawn) {
    minX = std::min(minX, o.centerX());
    maxX = std::max(maxX, o.centerX());
    minZ = std::min(minZ, o.centerZ());
    maxZ = std::max(maxZ, o.centerZ());
  }
  // These are distances between cell centres, hence one cell fewer than the count: 6 cells across
  // span 5 * 200 = 1000 units, 4 down span 600.
  EXPECT_NEAR(maxX - minX, 5 * cell, 0.5f);
  EXPECT_NEAR(maxZ - minZ, 3 * cell, 0.5f);
}

// A line's width is read from how far an outline reaches beyond its cell. It sticks out on both
// sides, so a width of 8 adds 16 to the extent and a width of 12 adds 24.
TEST_F(GridTest, OccupiedFreeAndSelectedCellsHaveTheirOutlines) {
  placeAt(0.0f, -0.025f);
  ASSERT_EQ(placedCount(), 1);
  gl.clear();
  grid().drawSelf();
  const std::vector<Outline> drawn = outlines();
  ASSERT_EQ(drawn.size(), 24u);
  const float cell = grid().getCellSize();
  std::vector<Outline> white, blue;
  // The drop leaves the component selected, which is why white cells appear without any click.
  // Whatever is not white lands in the second list.
  for (const Outline& o : drawn) (sameColor(o.color, 255, 255, 255) ? white : blue).push_back(o);
  // The placed component is selected: its two cells in white, 8 wide.
  ASSERT_EQ(white.size(), 2u);
  ASSERT_EQ(blue.size(), 22u);
  // The first blue outline is taken as a free cell, and its excess over the cell size becomes the
  // measure for the selected and occupied cells below.
  const float free = blue[0].extent() - cell;
  EXPECT_NEAR(white[0].extent() - cell, free, 0.01f);
  // 8 GUI units either side of the cell's edge, whatever the screen: at
  // the layout's cells of 50 units an outline stays thinner than its cell
  // and the placed components show through.
  EXPECT_NEAR(free, 2.0f * construction::VisibleGrid::kFreeLineWidth, 0.01f);
  // Deselected, the same cells are occupied: 12 wide against 8.
  host.state->deselectAll();
  gl.clear();
  grid().drawSelf();
  int wide = 0;
  for (const Outline& o : outlines()) {
    EXPECT_TRUE(sameColor(o.color, 0, 0, 255));
    // With free at 16, an occupied cell must exceed its size by 16 * 12 / 8 = 24. Only the two
    // cells under the component may match.
    if (std::fabs((o.extent() - cell) - free * 12.0f / 8.0f) < 0.01f) ++wide;
  }
  EXPECT_EQ(wide, 2);
}

// Two sets at one height with a gap between them (one grid), and a set at
// another height over the first (a second grid).
struct HoverTest : GridTest {
  // Each set of 0.1 by 0.1 has 2 by 2 cells. The first covers gx from -0.05 to 0.05 and the second
  // from 0.25 to 0.35, so the gap lies between 0.05 and 0.25. The base SetUp() has to run first
  // because host.state is used here.
  void SetUp() override {
    GridTest::SetUp();
    APGridList grids;
    grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.1f)));
    grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.3f, 0.0f, 0.1f)));
    grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.2f)));
    ASSERT_EQ(grids.size(), 2);
    host.state->setGridList(grids);
  }
};

TEST_F(HoverTest, TheGapIsHitButHoversNothingAndTheLaterGridWins) {
  // Hit testing and hovering differ on purpose: the middle of the gap still belongs to the
  // component as a whole, but there is no cell there to hover. The factor 10 turns pixels into the
  // GUI units componentAt() expects.
  const std::pair<int, int> gap = pixelOf(0.15f, 0.0f);
  EXPECT_EQ(grid().componentAt(gap.first * 10.0f, gap.second * 10.0f), "VisibleGrid");
  grid().updateHoveredGrid(0.15f, 0.0f);
  EXPECT_EQ(grid().getHoveredGrid(), -1);
  EXPECT_EQ(grid().componentAt(9000.0f, 3000.0f), "");
  // The point (0.025, 0.025) lies on a cell of the first set and on one of the set above it. Both
  // grids qualify, and the one with the higher index is chosen.
  grid().updateHoverFromEvent(at(EvMouseMove, "", 0.025f, 0.025f));
  EXPECT_EQ(grid().getHoveredGrid(), 1);
  gl.clear();
  grid().drawSelf();
  const std::vector<Outline> drawn = outlines();
  ASSERT_EQ(drawn.size(), 12u);
  // Grids are drawn in index order: the 2 * 4 = 8 cells of grid 0 come first in blue, then the 4
  // cells of the hovered grid 1 in cyan.
  for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(sameColor(drawn[i].color, 0, 0, 255)) << i;
  for (size_t i = 8; i < 12; ++i) EXPECT_TRUE(sameColor(drawn[i].color, 0, 255, 255)) << i;
}

// The outlines of the colour the dragged component's drawing makes with
// the pointer at the grid point.
std::vector<qvtest::Outline> footprintOutlines(qvtest::GridTest& test, float gx, float gy, int r, int g, int b) {
  test.gl.clear();
  test.grid().drawComponentAt(math::Point(4000.0f - 4000.0f * gy, 0.0f, 3000.0f - 4000.0f * gx),
                              DragCursor::getInstance()->getPlacement());
  std::vector<qvtest::Outline> found;
  for (const qvtest::Outline& o : test.outlines()) {
    if (sameColor(o.color, r, g, b)) found.push_back(o);
  }
  return found;
}

// A query drop answers whether the component would fit and, if so, makes the grid the current drop
// target. Yellow marks the cells it would take.
TEST_F(GridTest, AQueryDropMarksTheFootprintAndTakesOnlyAFreeOne) {
  dragFromBrick();
  EXPECT_TRUE(query(0.0f, -0.025f));
  EXPECT_EQ(DragHelper::getInstance()->getCurrentDropTarget(), "VisibleGrid");
  // The footprint goes with the dragged component, drawn over it on the
  // two cells it would take.
  const std::vector<Outline> marks = footprintOutlines(*this, 0.0f, -0.025f, 255, 255, 0);
  ASSERT_EQ(marks.size(), 2u);
  // The pointer is at (4100, 3000). The two cells lie side by side along z, so their centres are
  // half a cell either way, at 2900 and 3100.
  EXPECT_NEAR(marks[0].centerX(), 4100.0f, 0.5f);
  EXPECT_NEAR(marks[1].centerX(), 4100.0f, 0.5f);
  EXPECT_NEAR(std::min(marks[0].centerZ(), marks[1].centerZ()), 2900.0f, 0.5f);
  EXPECT_NEAR(std::max(marks[0].centerZ(), marks[1].centerZ()), 3100.0f, 0.5f);
  gl.clear();
  grid().drawSelf();
  for (const Outline& o : outlines()) EXPECT_FALSE(sameColor(o.color, 255, 255, 0)) << "no footprint left on the grid";
  // Partly off the cells: not taken.
  DragHelper::getInstance()->setCurrentDropTarget("");
  // Centred at gx 0.1 the component would reach from 0.05 to 0.15, but the cells end at 0.1. The
  // target was emptied just before, so finding it still empty shows that a refused query does not
  // claim the drop.
  EXPECT_FALSE(query(0.1f, -0.025f));
  EXPECT_EQ(DragHelper::getInstance()->getCurrentDropTarget(), "");
  // Not a component drag: nothing is marked.
  EXPECT_FALSE(grid().handleComponentEvent(at(EvMouseDragLeftQueryDrop, "VisibleGrid", 0.0f, -0.025f, "x")));
}

TEST_F(GridTest, AQueryOverOccupiedCellsMarksThemRed) {
  placeAt(0.0f, -0.025f);
  // Reading the queue here discards the events of the first placement, so they cannot mix with
  // what follows.
  queuedEvents();
  dragFromBrick();
  EXPECT_FALSE(query(0.0f, -0.025f));
  // A refused footprint is red as a whole and has no yellow part.
  EXPECT_EQ(footprintOutlines(*this, 0.0f, -0.025f, 255, 0, 0).size(), 2u);
  EXPECT_TRUE(footprintOutlines(*this, 0.0f, -0.025f, 255, 255, 0).empty());
}

// Released over taken cells, a drag from the bin is cancelled at its
// brick: the grid leaves its hover colour and the footprint, and says why.
TEST_F(GridTest, ARefusedDropLeavesNoHoverNorFootprintAndSaysWhy) {
  placeAt(0.0f, -0.025f);
  queuedEvents();
  dragFromBrick();
  EXPECT_FALSE(query(0.0f, -0.025f));
  // A refused query still sets the hover, so there is something for the cancel to clear.
  EXPECT_GE(grid().getHoveredGrid(), 0);
  DragHelper::getInstance()->setCurrentDropTarget("");
  const Event cancel = at(EvMouseDragLeftCancel, brick->getName(), 0.0f, -0.025f);
  // The cancel goes to the brick because the drag began there, yet the grid's hover must be gone
  // by the time this call returns: it is checked before the queue is read.
  brick->handleComponentEvent(cancel);
  EXPECT_EQ(grid().getHoveredGrid(), -1);
  gl.clear();
  grid().drawSelf();
  for (const Outline& o : outlines()) {
    EXPECT_FALSE(sameColor(o.color, 255, 0, 0) || sameColor(o.color, 255, 255, 0) || sameColor(o.color, 0, 255, 255));
  }
  bool said = false;
  for (const Event& event : queuedEvents()) said = said || event.type == EvDoDisplayConsoleString;
  EXPECT_TRUE(said);
}

// Dropping a brick adds a component with an ID of its own, so the brick can supply more of the
// same class. The drop also selects it, ends the hover and releases the drag functor in both the
// cursor and the brick class.
TEST_F(GridTest, ADropPlacesSelectsAndAnnouncesTheComponent) {
  placeAt(0.0f, -0.025f);
  ASSERT_EQ(placedCount(), 1);
  const PhysicalProxy* placed = host.state->getPlacedComponent(0);
  EXPECT_EQ(placed->getClassName(), "Comp21");
  // isPlaced() stays false even for a component in the state's placed list, so it cannot be used
  // to tell whether one is on the chassis.
  EXPECT_FALSE(placed->isPlaced());
  EXPECT_NE(placed->getID(), brick->getPhysicalProxy()->getID());
  EXPECT_EQ(host.state->getSelectedComponent()->getID(), placed->getID());
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
  EXPECT_FALSE(PhysCompBrick::hasDragFunctor());
  EXPECT_EQ(grid().getHoveredGrid(), -1);
  const std::vector<Event> queued = queuedEvents();
  std::vector<std::string> names = typeNames(queued);
  // The console line says the part is placed, in place of a refusal before.
  EXPECT_EQ(names, (std::vector<std::string>{"HelpSelection", "PhysicalComponentAdded", "DoDisplayConsoleString",
                                             "GoManagerChangeNotify"}));
}

// A state that refuses every placement it was asked to check.
class RefusingState : public WiringState {
public:
  bool placeComponent(float, float, PhysicalProxy&) override { return false; }
};

TEST_F(GridTest, ARefusedPlacementIsNotAnnounced) {
  RCPtr<WiringState> refusing(new RefusingState);
  // The grid list is copied over so that the new state has the same cells. Without them the query
  // would already fail and the drop would never be tried.
  refusing->setGridList(host.state->getGridList());
  host.state = refusing;
  dragFromBrick();
  ASSERT_TRUE(query(0.0f, -0.025f));
  // The event counts as handled although nothing was placed. The drag must still end, so the
  // functor is released and GoManagerChangeNotify is sent, but no addition is announced.
  EXPECT_TRUE(grid().handleComponentEvent(at(EvMouseDragLeftComplete, "VisibleGrid", 0.0f, -0.025f)));
  EXPECT_TRUE(log.contains("VisibleGrid::handleComponentEvent(): couldn't place Comp21, not added.\n"));
  EXPECT_EQ(typeNames(queuedEvents()), std::vector<std::string>{"GoManagerChangeNotify"});
  EXPECT_TRUE(host.filled.empty());
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
}

// A move takes the component out of the state at pick-up and puts it back at the drop, so it is in
// no placed list in between. Unlike a drop from the brick, it keeps its ID throughout.
TEST_F(GridTest, AMoveRemovesAtPickUpAndAddsAtTheDrop) {
  placeAt(0.0f, -0.025f);
  const int id = host.state->getPlacedComponent(0)->getID();
  queuedEvents();
  EXPECT_TRUE(pickUp(0.025f, -0.025f));
  EXPECT_TRUE(grid().isMoving());
  EXPECT_EQ(placedCount(), 0);
  EXPECT_EQ(DragHelper::getInstance()->getDragInitiator(), "VisibleGrid");
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getID(), id);
  std::vector<std::string> names = typeNames(queuedEvents());
  EXPECT_EQ(names.back(), "PhysicalComponentRemoved");
  // The drop: first to the grid as initiator (marked as its own target),
  // then as target.
  ASSERT_TRUE(query(0.0f, 0.075f));
  // When the grid is both source and target it receives two complete events. The one with f set to
  // 1 only ends the move; the second, without it, places the component. Placing on both would add
  // it twice.
  Event toInitiator = at(EvMouseDragLeftComplete, "VisibleGrid", 0.0f, 0.075f);
  toInitiator.f = 1.0f;
  EXPECT_TRUE(grid().handleComponentEvent(toInitiator));
  EXPECT_FALSE(grid().isMoving());
  EXPECT_EQ(placedCount(), 0);
  EXPECT_TRUE(grid().handleComponentEvent(at(EvMouseDragLeftComplete, "VisibleGrid", 0.0f, 0.075f)));
  ASSERT_EQ(placedCount(), 1);
  EXPECT_EQ(host.state->getPlacedComponent(0)->getID(), id);
  names = typeNames(queuedEvents());
  EXPECT_NE(std::find(names.begin(), names.end(), "PhysicalComponentAdded"), names.end());
  // The three entries are the first placement, the removal at pick-up and the addition at the
  // drop, in that order.
  ASSERT_EQ(host.filled.size(), 3u);
  EXPECT_EQ(host.filled[1].type, EvPhysicalComponentRemoved);
  EXPECT_EQ(host.filled[2].type, EvPhysicalComponentAdded);
}

TEST_F(GridTest, AFailedMoveAsksForHelpAndPutsTheComponentBack) {
  placeAt(0.0f, -0.025f);
  // A copy, not a pointer, because picking the component up removes it from the state before the
  // comparison is made.
  const PhysicalProxy before = *host.state->getPlacedComponent(0);
  pickUp(0.0f, -0.025f);
  ASSERT_EQ(placedCount(), 0);
  queuedEvents();
  // The point (0.5, 0.5) is far off the chassis. The component must return to its old place with
  // its old ID, and the grid must no longer hold a picked-up one.
  EXPECT_TRUE(grid().handleComponentEvent(at(EvMouseDragLeftCancel, "VisibleGrid", 0.5f, 0.5f)));
  EXPECT_FALSE(grid().isMoving());
  EXPECT_FALSE(grid().holdsPickedUp());
  EXPECT_FALSE(PhysCompBrick::hasDragFunctor());
  ASSERT_EQ(placedCount(), 1);
  const PhysicalProxy* back = host.state->getPlacedComponent(0);
  EXPECT_EQ(back->getID(), before.getID());
  EXPECT_FLOAT_EQ(back->getX(), before.getX());
  EXPECT_FLOAT_EQ(back->getY(), before.getY());
  const std::vector<Event> queued = queuedEvents();
  // The order matters for the lines below: the component is announced as back first, and the help
  // request comes last, at index 2.
  ASSERT_EQ(typeNames(queued), (std::vector<std::string>{"PhysicalComponentAdded", "GoManagerChangeNotify",
                                                         "HelpSelection"}));
  EXPECT_EQ(queued[2].sender, "Error");
  EXPECT_EQ(queued[2].s, "GridPlacement");
}

// The grid under the mouse as the game feeds it: the drag helper and the
// console's tree take every event from the dispatcher's queue.
struct GridMouseTest : GridTest {
  void SetUp() override {
    GridTest::SetUp();
    XMsg::loadMessages();
    EventDispatcher::addHandler(DragHelper::getInstance(), EventDispatcher::kPriorityInput);
    EventDispatcher::addHandler(&seen, EventDispatcher::kPriorityScreens);
  }
  // The dispatcher was given a pointer to a member of this fixture, so it has to be taken out
  // before the fixture is destroyed.
  void TearDown() override {
    EventDispatcher::removeHandler(&seen);
    EventDispatcher::removeHandler(DragHelper::getInstance());
    GridTest::TearDown();
  }
  // Queues a mouse event at the grid point, as one pump of the mouse does.
  static void mouse(int32_t type, float gx, float gy) {
    const std::pair<int, int> p = pixelOf(gx, gy);
    EventDispatcher::addEvent(Event(type, "", "", p.first, p.second));
  }
  // Delivers everything queued; the console lines said meanwhile.
  std::vector<std::string> pump() {
    seen.events.clear();
    queuedEvents();
    std::vector<std::string> said;
    for (const Event& e : seen.events) {
      if (e.type == EvDoDisplayConsoleString) said.push_back(e.s);
    }
    return said;
  }
  // A Comp21 on the chassis by the fixture's drop, the mouse let go.
  void placeOne() {
    placeAt(0.0f, -0.025f);
    // The fixture's drop hands its events straight to the grid, so the helper is reset by hand to
    // start the next mouse press without a leftover drag.
    DragHelper::getInstance()->reset();
    pump();
  }
  qvtest::EventCollector seen;
};

// Press and release arrive before anything else can run in between. Even when the flick counts as
// a drag, the component must end up placed, selected and with its old ID, and no drag may stay
// open.
TEST_F(GridMouseTest, AClickInOnePumpSelectsAndKeepsThePlacedComponent) {
  placeOne();
  const int id = host.state->getPlacedComponent(0)->getID();
  struct Case {
    const char* what;
    bool moved;  // a flick past the drag threshold before the release
  };
  for (const Case& c : {Case{"press and release", false}, Case{"press, flick and release", true}}) {
    host.state->deselectAll();
    pump();
    mouse(EvMouseMove, 0.025f, -0.025f);
    mouse(EvMouseDownLeft, 0.025f, -0.025f);
    // From gy -0.025 to 0 is 100 GUI units, or 10 pixels.
    if (c.moved) mouse(EvMouseMove, 0.025f, 0.0f);
    mouse(EvMouseUpLeft, 0.025f, c.moved ? 0.0f : -0.025f);
    pump();
    ASSERT_EQ(placedCount(), 1) << c.what;
    ASSERT_NE(host.state->getSelectedComponent(), nullptr) << c.what;
    EXPECT_EQ(host.state->getSelectedComponent()->getID(), id) << c.what;
    EXPECT_FALSE(grid().isMoving()) << c.what;
    EXPECT_FALSE(DragCursor::getInstance()->getFunctor()) << c.what;
  }
}

TEST_F(GridMouseTest, AMovedComponentLandsWhereTheGridTakesItElseGoesBack) {
  struct Case {
    const char* what;
    float gx, gy;
    bool moves;
    std::vector<std::string> said;
  };
  // The component is 0.1 long in gx, so at 0.09 it would reach 0.14, beyond the edge at 0.1. A
  // drop near the chassis that does not fit is explained on the console; one far away goes back
  // without a line.
  const Case cases[] = {
      {"on free cells", 0.0f, 0.075f, true, {"Comp21 is placed on the chassis"}},
      {"partly off the cells", 0.09f, 0.14f, false, {"Comp21 does not fit the chassis grid there"}},
      {"away from the chassis", 0.5f, 0.5f, false, {}},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left. Removal works on the selection, so each component is
    // selected by its position first.
    while (placedCount() > 0) {
      const PhysicalProxy* placed = host.state->getPlacedComponent(0);
      host.state->selectComponentAt(placed->getX(), placed->getY());
      host.state->removeSelectedComponent();
    }
    placeOne();
    const PhysicalProxy before = *host.state->getPlacedComponent(0);
    mouse(EvMouseMove, 0.025f, -0.025f);
    mouse(EvMouseDownLeft, 0.025f, -0.025f);
    pump();
    // Press and movement are pumped separately here, so the pick-up is complete and can be checked
    // before the component is carried on.
    mouse(EvMouseMove, 0.025f, 0.025f);
    pump();
    ASSERT_TRUE(grid().isMoving()) << c.what;
    EXPECT_EQ(placedCount(), 0) << c.what;
    mouse(EvMouseMove, c.gx, c.gy);
    pump();
    mouse(EvMouseUpLeft, c.gx, c.gy);
    // Only the release is in this pump, so the comparison covers just the lines that the drop
    // itself caused.
    EXPECT_EQ(pump(), c.said) << c.what;
    ASSERT_EQ(placedCount(), 1) << c.what;
    const PhysicalProxy* now = host.state->getPlacedComponent(0);
    EXPECT_EQ(now->getID(), before.getID()) << c.what;
    if (c.moves) {
      // It lands centred on the release point, although it was grabbed at gx 0.025 and not at its
      // middle.
      EXPECT_FLOAT_EQ(now->getX(), 0.0f) << c.what;
      EXPECT_FLOAT_EQ(now->getY(), 0.075f) << c.what;
    } else {
      EXPECT_FLOAT_EQ(now->getX(), before.getX()) << c.what;
      EXPECT_FLOAT_EQ(now->getY(), before.getY()) << c.what;
    }
    EXPECT_EQ(host.state->getSelectedComponent()->getID(), before.getID()) << c.what;
    EXPECT_FALSE(grid().isMoving()) << c.what;
    EXPECT_FALSE(grid().holdsPickedUp()) << c.what;
    EXPECT_FALSE(DragCursor::getInstance()->getFunctor()) << c.what;
    EXPECT_FALSE(PhysCompBrick::hasDragFunctor()) << c.what;
  }
}

// Both the grid and the brick can be told of a right press. Each turns the component only during
// its own drag; if both reacted, a single press would turn it twice.
TEST_F(GridTest, RightPressTurnsOnlyTheComponentTheGridMoves) {
  placeAt(0.0f, -0.025f);
  pickUp(0.0f, -0.025f);
  ASSERT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), 'n');
  // The grid turns the component from n to w but still returns false, unlike its answer to a drop.
  EXPECT_FALSE(grid().handleComponentEvent(Event(EvMouseDownRightNotify)));
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), 'w');
  grid().handleComponentEvent(at(EvMouseDragLeftCancel, "VisibleGrid", 0.5f, 0.5f));
  // A drag from the brick: the brick turns it, the grid does not.
  dragFromBrick();
  grid().handleComponentEvent(Event(EvMouseDownRightNotify));
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), 'n');
  brick->handleComponentEvent(Event(EvMouseDownRightNotify));
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), 'w');
}

TEST_F(GridTest, DeletingTheSelectedComponentAnnouncesItsRemoval) {
  // With nothing selected the delete request does nothing and announces nothing. After placeAt()
  // no click is needed, since a drop selects what it placed.
  grid().handleComponentEvent(Event(EvComponentDeleteComponent));
  EXPECT_TRUE(queuedEvents().empty());
  placeAt(0.0f, -0.025f);
  queuedEvents();
  grid().handleComponentEvent(Event(EvComponentDeleteComponent));
  EXPECT_EQ(placedCount(), 0);
  EXPECT_EQ(typeNames(queuedEvents()), std::vector<std::string>{"PhysicalComponentRemoved"});
}

TEST_F(GridTest, AClickSelectsThePlacedComponent) {
  placeAt(0.0f, -0.025f);
  host.state->deselectAll();
  queuedEvents();
  // This collector hears events as they are dispatched. The queue is not read between the clicks
  // and the checks, so the selection must be sent at once and not queued.
  qvtest::EventCollector atOnce;
  EventDispatcher::addHandler(&atOnce, EventDispatcher::kPriorityScreens);
  EXPECT_TRUE(grid().handleComponentEvent(at(EvMouseDownLeft, "VisibleGrid", 0.025f, -0.025f)));
  // A click on an empty cell is handled too, but sends no event and leaves the selection as it
  // was, which the last check relies on.
  EXPECT_TRUE(grid().handleComponentEvent(at(EvMouseDownLeft, "VisibleGrid", 0.075f, 0.075f)));
  // Removed before the first ASSERT, which could leave the test early while the dispatcher still
  // pointed to this local object.
  EventDispatcher::removeHandler(&atOnce);
  ASSERT_EQ(atOnce.events.size(), 1u);
  EXPECT_EQ(atOnce.events[0].type, EvComponentSelected);
  EXPECT_EQ(atOnce.events[0].sender, "VisibleGrid");
  EXPECT_EQ(atOnce.events[0].s, "Comp21\nA two-cell block");
  EXPECT_EQ(atOnce.events[0].f, 250.0f);
  ASSERT_NE(host.state->getSelectedComponent(), nullptr);
}

}  // namespace
