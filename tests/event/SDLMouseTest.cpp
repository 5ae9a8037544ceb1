/*
 * Drives the mouse through SDL's own pointer and button queue, then checks the stored position and
 * the events that reach a recording handler. Motion has no queue of its own: each update compares
 * the pointer and the positions carried by button events with what it last knew, and posts moves
 * from the differences. The mouse is a singleton, so the fixture puts its mode and position back
 * before each test. Drag state and window size come from installed helper objects, which tests
 * replace with fakes and remove again.
 */
#include "EventTestSupport.h"

#include "event/DragStatus.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "event/WindowSizeHost.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <gtest/gtest.h>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

// Two switches a test can flip directly, standing in for the real source of drag facts.
class FakeDrag : public event::DragStatus {
public:
  bool isDragging() const override { return mDragging; }
  bool hasDropTarget() const override { return mDropTarget; }
  bool mDragging = false;
  bool mDropTarget = false;
};

// Static lifetime keeps the installed pointer valid for the whole run, whichever test is active.
FakeDrag gDrag;

class SDLMouseTest : public qvtest::SdlEventTest {
protected:
  void SetUp() override {
    qvtest::SdlEventTest::SetUp();
    // Assigning in place clears both flags but keeps the address that is installed next.
    gDrag = FakeDrag();
    event::DragStatus::install(&gDrag);
    // Relative mode would carry over from an earlier test and change what getX and getY return.
    mMouse->clearRelativeMode();
    ASSERT_TRUE(mMouse->init());
    EventDispatcher::addHandler(&mSeen, 2);
  }
  void TearDown() override {
    event::DragStatus::install(nullptr);
    qvtest::SdlEventTest::TearDown();
  }

  // The player's hand: SDL's pointer to (x, y), which the next update reads.
  static void moveTo(int x, int y) { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }

  // A button event as SDL makes it: at SDL's pointer position of its moment.
  static void pushButton(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  // Comparing the full printed form also catches fields that should have stayed unset.
  static std::vector<std::string> texts(const std::vector<Event>& events) {
    std::vector<std::string> all;
    for (const Event& event : events) all.push_back(event.toString());
    return all;
  }

  static constexpr int kSmallWidth = 600;
  static constexpr int kSmallHeight = 400;
  class SmallWindow : public event::WindowSizeHost {
  public:
    // Both sizes are below the 640 by 480 surface, so SDL's pointer can really stand outside this
    // window.
    void getWindowSize(int& width, int& height) const override {
      width = kSmallWidth;
      height = kSmallHeight;
    }
  };

  SDLMouse* mMouse = SDLMouse::getInstance();
  RecordingHandler mSeen{"seen"};
};

}  // namespace

TEST_F(SDLMouseTest, InitCentresThePointerAndSwitchesMotionEventsOff) {
  EXPECT_EQ(mMouse->getAbsoluteX(), kWidth / 2);
  EXPECT_EQ(mMouse->getAbsoluteY(), kHeight / 2);
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, kWidth / 2);
  EXPECT_EQ(y, kHeight / 2);
  // SDL_QUERY reads the state without changing it. With motion events ignored, pointer movement
  // cannot fill SDL's queue between updates.
  EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);

  // The warp is not taken for motion.
  mMouse->update();
  EXPECT_EQ(deliverDueEvents(), 0);
  EXPECT_EQ(mMouse->getX(), kWidth / 2);
}

TEST_F(SDLMouseTest, ThePositionIsTheSystemPointersKeptInsideTheWindow) {
  // A window the display manager reports smaller than SDL's surface, so
  // that the clamp shows: 0 below, the width itself at most.
  SmallWindow smallWindow;
  // The host is a local object, so it must be uninstalled before the test returns.
  event::WindowSizeHost::install(&smallWindow);
  struct Case {
    int toX, toY, endX, endY;
  };
  // x 620 is still on SDL's surface but outside the 600 wide window, and it clamps to 600, not
  // 599. The last row shows that 599 passes unchanged.
  const Case cases[] = {
      {107, 109, 107, 109},
      {0, 100, 0, 100},
      {kSmallWidth + 20, 100, kSmallWidth, 100},
      {100, kSmallHeight + 5, 100, kSmallHeight},
      {kSmallWidth - 1, 3, kSmallWidth - 1, 3},
  };
  for (const Case& c : cases) {
    moveTo(c.toX, c.toY);
    mMouse->update();
    EXPECT_EQ(mMouse->getAbsoluteX(), c.endX) << c.toX;
    EXPECT_EQ(mMouse->getAbsoluteY(), c.endY) << c.toY;
  }
  event::WindowSizeHost::install(nullptr);
  deliverDueEvents();
  // The moves carry the clamped position, not the raw pointer: 620 is posted as 600 and 405 as
  // 400.
  EXPECT_EQ(texts(mSeen.mSeen), (std::vector<std::string>{
                                    "[Event: MouseMove,x(107),y(109)]",
                                    "[Event: MouseMove,x(0),y(100)]",
                                    "[Event: MouseMove,x(600),y(100)]",
                                    "[Event: MouseMove,x(100),y(400)]",
                                    "[Event: MouseMove,x(599),y(3)]",
                                }));
}

TEST_F(SDLMouseTest, AFrameWithoutMotionPostsNoMove) {
  moveTo(kWidth / 2 + 5, kHeight / 2 + 5);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), kWidth / 2 + 5);
  mMouse->setRelativeMode();
  // The mode selects what getX reads, without waiting for an update: the last motion was 325 - 320
  // = 5.
  EXPECT_EQ(mMouse->getX(), 5);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), 0);  // the motion of the last update
  EXPECT_EQ(mMouse->getY(), 0);
  EXPECT_EQ(mMouse->getButtons(), 0u);
  EXPECT_FALSE(mMouse->isLeftButtonDown());
  EXPECT_FALSE(mMouse->isRightButtonDown());
  // Two updates have run, but only the first saw the pointer move.
  EXPECT_EQ(deliverDueEvents(), 1);

  // A position stored without moving the system's pointer stays until the
  // pointer moves.
  mMouse->setPosition(10, 20);
  // SDL's pointer still stands at (325, 245), as at the last reading. The update looks for a
  // change in that reading, not for a difference from the stored (10, 20).
  mMouse->update();
  EXPECT_EQ(mMouse->getAbsoluteX(), 10);
  EXPECT_EQ(deliverDueEvents(), 0);
}

TEST_F(SDLMouseTest, RelativeModeReadsMotionWhileThePositionFollows) {
  mMouse->setRelativeMode();
  EXPECT_TRUE(mMouse->isRelativeMode());
  // y grows downwards, so four pixels up is a motion of -4. The absolute position moves along even
  // though the mode is relative.
  moveTo(kWidth / 2 + 30, kHeight / 2 - 4);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), 30);
  EXPECT_EQ(mMouse->getY(), -4);
  EXPECT_EQ(mMouse->getAbsoluteX(), kWidth / 2 + 30);
  EXPECT_EQ(mMouse->getAbsoluteY(), kHeight / 2 - 4);
  mMouse->clearRelativeMode();
  // Leaving relative mode brings the absolute position back at once, with no update between.
  EXPECT_EQ(mMouse->getX(), kWidth / 2 + 30);
}

TEST_F(SDLMouseTest, AWarpPutsBothPointersThereAndIsNoMotionOfThePlayers) {
  // A pan step: the player's motion, then the pointer put back where the
  // button went down.
  moveTo(200, 150);
  mMouse->update();
  moveTo(260, 170);
  mMouse->update();
  mMouse->warpTo(200, 150);
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  // SDL's pointer has jumped from (260, 170) to (200, 150), yet this update must post nothing, or
  // each pan step would be answered by a move in the opposite direction.
  mMouse->update();
  EXPECT_EQ(mMouse->getAbsoluteX(), 200);
  EXPECT_EQ(mMouse->getAbsoluteY(), 150);
  // The player's next motion counts from there.
  moveTo(203, 149);
  mMouse->update();
  deliverDueEvents();
  // (200, 150) appears once, for the player's own move; the warp back to it adds no second entry.
  EXPECT_EQ(texts(mSeen.mSeen), (std::vector<std::string>{
                                    "[Event: MouseMove,x(200),y(150)]",
                                    "[Event: MouseMove,x(260),y(170)]",
                                    "[Event: MouseMove,x(203),y(149)]",
                                }));
}

TEST_F(SDLMouseTest, AStaleHandOverFromTheSystemIsMendedByTheNextReading) {
  // A pan step put the pointer back; then the window regains the pointer
  // and the frame loop hands over a position SDL read before the warp.
  moveTo(126, 388);
  mMouse->update();
  mMouse->warpTo(121, 390);
  // Unlike a position given to setPosition, this one does not outlast the next update. SDL's
  // pointer is really at (121, 390), and the update takes that over.
  mMouse->takeSystemPosition(126, 388);
  mMouse->update();
  EXPECT_EQ(mMouse->getAbsoluteX(), 121);
  EXPECT_EQ(mMouse->getAbsoluteY(), 390);
}

TEST_F(SDLMouseTest, AButtonActsWhereTheMotionBeforeItLeftThePointer) {
  mNow = 7000;
  moveTo(100, 200);
  mMouse->update();
  deliverDueEvents();
  // Drops the move to the starting point, so that the list below holds a single frame.
  mSeen.mSeen.clear();
  // One frame: a move, a press, a move with the button held, the release,
  // a middle press and a right release where the pointer stayed, and a
  // last move.
  moveTo(150, 220);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  moveTo(170, 230);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  moveTo(180, 240);
  // One update handles the whole sequence. Each button event carries its own position, which lets
  // the moves between them be rebuilt in order.
  mMouse->update();
  mNow = 8000;
  deliverDueEvents();
  // A move is posted before a button event only if the position changed: (100, 200) to (150, 220)
  // gives one, while the middle and right events at (170, 230) give none. i has bit 0x1 while the
  // left button is held, and loses it after the release. A middle press counts as the right
  // button. The final move comes from reading the pointer once the button queue is empty.
  EXPECT_EQ(texts(mSeen.mSeen), (std::vector<std::string>{
                                    "[Event: MouseMove,x(150),y(220)]",
                                    "[Event: MouseDownLeft,x(150),y(220)]",
                                    "[Event: MouseMove,x(170),y(230),i(0x1)]",
                                    "[Event: MouseUpLeft,x(170),y(230)]",
                                    "[Event: MouseDownRight,x(170),y(230)]",
                                    "[Event: MouseUpRight,x(170),y(230)]",
                                    "[Event: MouseMove,x(180),y(240)]",
                                }));
}

TEST_F(SDLMouseTest, EventsCarryTheFrameTime) {
  mNow = 7000;
  // Pushed before the pointer moves, so it carries the centre (320, 240) and no move precedes it.
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  moveTo(321, 241);
  mMouse->update();
  mNow = 7100;
  moveTo(323, 243);
  mMouse->update();  // no button: the move is stamped when queued
  mNow = 7200;
  qvtest::LogCapture log("E");
  EventDispatcher::printEventsToLog();
  // The times are those of the two updates, 7000 and 7100. The clock reads 7200 when the queue is
  // printed, which must not show.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "EventDispatcher::printEventsToLog():",
                             "[Event: MouseDownRight,x(320),y(240),time(7000)]",
                             "[Event: MouseMove,x(321),y(241),time(7000)]",
                             "[Event: MouseMove,x(323),y(243),time(7100)]",
                         }));
}

TEST_F(SDLMouseTest, EveryQueuedButtonIsTakenInOneFrame) {
  // Unlike the keyboard, which takes 32 events an update, the mouse empties its buttons at once.
  // Repeated presses without a release each count, and as the pointer stays put no moves add to
  // the 70.
  for (int k = 0; k < 70; ++k) pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  mMouse->update();
  EXPECT_EQ(deliverDueEvents(), 70);
}

TEST_F(SDLMouseTest, DragFactsComeFromTheDragHelper) {
  struct Case {
    bool dragging, dropTarget, seenDragging, seenOver;
  };
  // Being over a drop target requires a drag as well: the last row has a target but no drag, and
  // both answers are false.
  const Case cases[] = {
      {false, false, false, false},
      {true, false, true, false},
      {true, true, true, true},
      {false, true, false, false},
  };
  for (const Case& c : cases) {
    gDrag.mDragging = c.dragging;
    gDrag.mDropTarget = c.dropTarget;
    mMouse->update();
    EXPECT_EQ(mMouse->isDragging(), c.seenDragging);
    EXPECT_EQ(mMouse->isOverDropTarget(), c.seenOver);
  }

  // Both facts are made true first, so the later false answers show that they were cleared and not
  // merely left at their initial values.
  gDrag.mDragging = true;
  gDrag.mDropTarget = true;
  mMouse->update();
  event::DragStatus::install(nullptr);
  // Records the assertion so that the test can inspect it. Without a helper the update must report
  // once and still finish with both facts false.
  qvtest::AssertRecorder asserts;
  mMouse->update();
  // Stops the test here if nothing was recorded, since the next lines index the first entry.
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "SDLMouse");
  EXPECT_EQ(asserts.assertions()[0].condition, "drag");
  EXPECT_FALSE(mMouse->isDragging());
  EXPECT_FALSE(mMouse->isOverDropTarget());
}

TEST_F(SDLMouseTest, TheStubsAnswerAsTheyShould) {
  EXPECT_TRUE(mMouse->reacquire());
  EXPECT_TRUE(mMouse->close());
  // Has no result to compare; the test only requires that the call returns.
  mMouse->unacquire();
}
