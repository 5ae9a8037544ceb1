/*
 * Follows a component's drag through brick, drag helper, cursor and grid, from its start to the
 * drop or the cancel. A drag begins at the brick with a new component or at the grid with a placed
 * one; either way the cursor's placement holds the component while the grid answers drop queries.
 * The brick's end-of-drag handling then releases the functor and, after a refusal, puts the reason
 * on the console line. Helper and cursor are singletons, so a drag has to be armed before it
 * starts and ended before the next one.
 */
#include "GridFixture.h"

#include "util/XMsg.h"

namespace {

using qvtest::GridTest;

TEST_F(GridTest, ADragFromTheBoxGetsAFreshIdAndAUniqueName) {
  host.state->setGridList(host.state->getGridList());
  placeAt(0.0f, -0.025f);
  const std::string firstName = host.state->getPlacedComponent(0)->getName();
  // This second drag starts while the first component is on the grid, so a reused id or name would
  // show up as a clash with it.
  const Event payload = dragFromBrick();
  EXPECT_EQ(payload.s, "Event::DragComponentTile");
  EXPECT_EQ(payload.sender, brick->getName());
  EXPECT_EQ(DragHelper::getInstance()->getDragInitiator(), brick->getName());
  EXPECT_TRUE(brick->isDragging());
  const PhysicalProxy dragged = DragCursor::getInstance()->getPlacement();
  EXPECT_NE(dragged.getID(), brick->getPhysicalProxy()->getID());
  EXPECT_NE(dragged.getID(), host.state->getPlacedComponent(0)->getID());
  EXPECT_EQ(dragged.getClassName(), "Comp21");
  EXPECT_NE(dragged.getName(), firstName);
  EXPECT_NE(dragged.getName(), "Comp21");
}

TEST_F(GridTest, ADragFromTheGridKeepsTheComponentsId) {
  placeAt(0.0f, -0.025f);
  const int id = host.state->getPlacedComponent(0)->getID();
  // Moving a placed component must keep its id, unlike a drag from the box, which makes a new
  // component.
  ASSERT_TRUE(pickUp(0.0f, -0.025f));
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getID(), id);
}

TEST_F(GridTest, TheEndOfTheDragReleasesTheFunctorWithoutTakingTheEvent) {
  dragFromBrick();
  ASSERT_TRUE(PhysCompBrick::hasDragFunctor());
  ASSERT_TRUE(DragCursor::getInstance()->getFunctor());
  // False lets other handlers see the event as well, although the brick has already let go of its
  // functor.
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDragLeftComplete, "", brick->getName())));
  EXPECT_FALSE(PhysCompBrick::hasDragFunctor());
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
  EXPECT_FALSE(brick->isDragging());
  dragFromBrick();
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDragLeftCancel, "", brick->getName())));
  EXPECT_FALSE(PhysCompBrick::hasDragFunctor());
}

// What the console line was given, of the events queued.
std::vector<std::string> consoleLinesOf(const std::vector<Event>& events) {
  std::vector<std::string> said;
  for (const Event& e : events) {
    if (e.type == EvDoDisplayConsoleString) said.push_back(e.s);
  }
  return said;
}

TEST_F(GridTest, ADropTheGridRefusesSaysWhyOnTheConsoleLineAndLeavesNoOutline) {
  // The expected texts come from the loaded messages, so loading has to precede the first drop.
  // The queue is then emptied to keep earlier events out of the comparison.
  XMsg::loadMessages();
  queuedEvents();
  placeAt(0.0f, -0.025f);
  // A good drop puts its own line in place of any refusal before it.
  EXPECT_EQ(consoleLinesOf(queuedEvents()), std::vector<std::string>{"Comp21 is placed on the chassis"});
  struct Case {
    const char* what;
    float gx, gy;
    bool overGrid;
    std::string said;
  };
  // Cell centres end at gx 0.075 and gy 0.125, so 0.09, 0.14 still lies in the corner cell, but
  // the component overhangs the grid. The last point is far from the grid, so it gets no query and
  // no line.
  const Case cases[] = {
      {"on the placed component", 0.0f, -0.025f, true, "Comp21 cannot go there: other components take those cells"},
      {"partly off the cells", 0.09f, 0.14f, true, "Comp21 does not fit the chassis grid there"},
      {"away from the chassis", 0.9f, 0.9f, false, ""},
  };
  for (const Case& c : cases) {
    dragFromBrick();
    if (c.overGrid) {
      EXPECT_FALSE(query(c.gx, c.gy)) << c.what;
    }
    // The queries of the drag so far are in; the helper ends its drag
    // before it sends the cancel.
    queuedEvents();
    DragHelper::getInstance()->reset();
    // The cancel comes at the pixel that was queried: 0.09, 0.14 gives x = 400 - 56 = 344 and y =
    // 300 - 36 = 264.
    const std::pair<int, int> p = pixelOf(c.gx, c.gy);
    brick->handleComponentEvent(Event(EvMouseDragLeftCancel, "", brick->getName(), p.first, p.second));
    EXPECT_EQ(consoleLinesOf(queuedEvents()), c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said}) << c.what;
    const APGridList& grids = host.state->getGridList();
    // Visits the 4 by 6 cell centres. The limits lie half a cell past the last centre, so rounding
    // in the float steps cannot add or lose a row.
    for (float gx = -0.075f; gx < 0.1f; gx += 0.05f) {
      for (float gy = -0.125f; gy < 0.15f; gy += 0.05f) {
        // The cells under the placed component must read as unmasked too: the mask stands for a
        // drag's outline, not for occupation.
        EXPECT_FALSE(grids.getGrid(0)->isMaskedAt(gx, gy)) << c.what << ": an outline stays at " << gx << " " << gy;
      }
    }
  }
  EXPECT_EQ(placedCount(), 1);
}

TEST_F(GridTest, QuarterTurnsGoRoundAndOtherLettersStay) {
  PhysicalProxy component;
  PhysBrickDrawCursorFunctor functor(component, &grid());
  std::string seen(1, functor.getComponent().getFacing());
  // Four turns from 'n' give w, s, e and n again; the fourth proves the wrap. Each turn must also
  // reach the cursor's placement, which is what others read.
  for (int turn = 0; turn < 4; ++turn) {
    functor.rotate();
    seen += functor.getComponent().getFacing();
    EXPECT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), functor.getComponent().getFacing());
  }
  EXPECT_EQ(seen, "nwsen");
  component.setFacing('x');
  PhysBrickDrawCursorFunctor odd(component, &grid());
  odd.rotate();
  EXPECT_EQ(odd.getComponent().getFacing(), 'x');
}

TEST_F(GridTest, TheDraggedComponentIsDrawnInTheConsolesDragStep) {
  dragFromBrick();
  RCPtr<DrawCursorFunctor> functor = DragCursor::getInstance()->getFunctor();
  ASSERT_TRUE(functor);
  gl.clear();
  functor->draw(4000.0f, 3000.0f);
  // The model, scaled to the grid, then the facing mark.
  const std::vector<std::string> calls = gl.calls();
  // One grid unit is 400 pixels of ten GUI units each, hence the factor 4000 in x and z.
  const auto scale = std::find(calls.begin(), calls.end(), glCall("glScalef", 4000.0f, 1.0f, 4000.0f));
  EXPECT_NE(scale, calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), glCall("glTranslatef", 4000.0f, 2.0f, 3000.0f)), calls.end());
  ASSERT_FALSE(gl.draws().empty());
  // The facing mark has to be the last draw, after the model.
  const RecordingGL::Draw& mark = gl.draws().back();
  EXPECT_EQ(mark.mode, static_cast<GLenum>(GL_QUAD_STRIP));
  EXPECT_TRUE(qvtest::sameColor(mark.color, 255, 255, 255));
}

TEST_F(GridTest, ARightPressTurnsOnlyWhileThisBrickDrags) {
  // This press comes before the drag and must have no effect. The result 'w' is a single step from
  // 'n', so only the press during the drag turned the component.
  brick->handleComponentEvent(Event(EvMouseDownRightNotify));
  dragFromBrick();
  EXPECT_FALSE(brick->handleComponentEvent(Event(EvMouseDownRightNotify)));
  EXPECT_EQ(DragCursor::getInstance()->getPlacement().getFacing(), 'w');
}

}  // namespace
