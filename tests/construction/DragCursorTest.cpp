/*
 * Exercises the drag cursor singleton, which carries what a drag shows: a reference-counted
 * functor, drawn at the mouse position, and a placement describing the component. The tests set
 * these, draw, and read back positions, counts and placement. Because the cursor is shared by the
 * whole process, the fixture clears it after each test. The static event helpers are checked apart
 * from that state: one stamps a drag event, the other recognises the stamp.
 */
#include "ConstructionFixture.h"

#include "construction/DragCursor.h"
#include "event/SDLMouse.h"

namespace {

// Counts its calls; where the cursor put its reference point.
class CountingFunctor : public DrawCursorFunctor {
public:
  void draw(float x, float y) override {
    ++draws;
    lastX = x;
    lastY = y;
  }
  int draws = 0;
  float lastX = -1.0f;
  float lastY = -1.0f;
};

struct DragCursorTest : qvtest::GuiTest {
  void TearDown() override {
    DragCursor::getInstance()->clear();
    GuiTest::TearDown();
  }
  DragCursor& cursor = *DragCursor::getInstance();
};

TEST_F(DragCursorTest, DrawsTheFunctorAtThePointerInGuiUnits) {
  RCPtr<CountingFunctor> functor(new CountingFunctor);
  // The count lives in the functor itself, so a second RCPtr made from the raw pointer joins the
  // first instead of starting its own count.
  cursor.setFunctor(RCPtr<DrawCursorFunctor>(functor.get()));
  SDLMouse::getInstance()->setPosition(400, 300);
  cursor.draw();
  ASSERT_EQ(functor->draws, 1);
  // Ten GUI units to the pixel: 400, 300 becomes 4000, 3000.
  EXPECT_FLOAT_EQ(functor->lastX, 4000.0f);
  EXPECT_FLOAT_EQ(functor->lastY, 3000.0f);
  SDLMouse::getInstance()->setPosition(200, 600);
  cursor.draw();
  EXPECT_FLOAT_EQ(functor->lastX, 2000.0f);
  EXPECT_FLOAT_EQ(functor->lastY, 6000.0f);
}

TEST_F(DragCursorTest, WithoutAFunctorNothingIsDrawnAndNothingHeld) {
  cursor.draw();
  EXPECT_FALSE(cursor.getFunctor());
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(DragCursorTest, FunctorReferencesAreCountedOncePerHolder) {
  RCPtr<CountingFunctor> functor(new CountingFunctor);
  cursor.setFunctor(RCPtr<DrawCursorFunctor>(functor.get()));
  EXPECT_EQ(functor->getRefCount(), 2);
  // Setting the functor already held must not add a reference: the count stays at one for the test
  // and one for the cursor.
  cursor.setFunctor(RCPtr<DrawCursorFunctor>(functor.get()));
  EXPECT_EQ(functor->getRefCount(), 2);
  cursor.setFunctor(RCPtr<DrawCursorFunctor>());
  EXPECT_EQ(functor->getRefCount(), 1);
  cursor.draw();
  EXPECT_EQ(functor->draws, 0);
}

TEST_F(DragCursorTest, ClearLeavesADefaultPlacement) {
  // The fields are moved off their defaults first, so that the values read after clear() show a
  // real reset.
  PhysicalProxy dragged;
  dragged.setFacing('e');
  dragged.setWeight(300);
  dragged.setHeight(0.25f);
  dragged.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
  dragged.setClassName("Comp21");
  cursor.setPlacement(dragged);
  EXPECT_EQ(cursor.getPlacement().getFacing(), 'e');
  cursor.setFunctor(RCPtr<DrawCursorFunctor>(new CountingFunctor));
  cursor.clear();
  const PhysicalProxy placement = cursor.getPlacement();
  EXPECT_FALSE(cursor.getFunctor());
  EXPECT_EQ(placement.getFacing(), 'n');
  EXPECT_EQ(placement.getAttachPointSet().getXUnits(), 0);
  EXPECT_EQ(placement.getAttachPointSet().getYUnits(), 0);
  EXPECT_EQ(placement.getHeight(), 0.0f);
  EXPECT_EQ(placement.getWeight(), 0);
  EXPECT_EQ(placement.getClassName(), "");
}

TEST_F(DragCursorTest, OnlyTheExactTagMarksAComponentDrag) {
  qvtest::ProbeComponent brick("Brick: Comp21");
  Event event(EvMouseDragLeftQueryDrop, "someone", "target", 3, 4, 0, 9, 1.5f, "text");
  DragCursor::fillDragEvent(event, &brick);
  EXPECT_EQ(event.s, "Event::DragComponentTile");
  EXPECT_EQ(event.sender, "Brick: Comp21");
  EXPECT_EQ(event.target, "target");
  EXPECT_EQ(event.i, 9);
  EXPECT_TRUE(DragCursor::isDragComponentTile(event));
  // Near misses: wrong case, empty, one letter short and one trailing space. The tag is compared
  // whole and with case.
  for (const char* text : {"event::dragcomponenttile", "", "Event::DragComponentTil", "Event::DragComponentTile "}) {
    EXPECT_FALSE(DragCursor::isDragComponentTile(Event(EvNop, "", "", 0, 0, 0, 0, 0.0f, text))) << text;
  }
}

}  // namespace
