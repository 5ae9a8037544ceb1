#include "EventTestSupport.h"

#include "event/DragStatus.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <gtest/gtest.h>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

class FakeDrag : public event::DragStatus {
public:
  bool isDragging() const override { return mDragging; }
  bool hasDropTarget() const override { return mDropTarget; }
  bool mDragging = false;
  bool mDropTarget = false;
};

FakeDrag gDrag;
const event::DragStatus* fakeDrag() { return &gDrag; }
const event::DragStatus* noDrag() { return nullptr; }

class SDLMouseTest : public qvtest::SdlEventTest {
protected:
  void SetUp() override {
    qvtest::SdlEventTest::SetUp();
    gDrag = FakeDrag();
    SDLMouse::setDragStatusSource(&fakeDrag);
    mMouse->clearRelativeMode();
    ASSERT_TRUE(mMouse->init());
    EventDispatcher::addHandler(&mSeen, 2);
  }
  void TearDown() override {
    SDLMouse::setDragStatusSource(nullptr);
    qvtest::SdlEventTest::TearDown();
  }

  // Moves SDL's pointer by (dx, dy) from the window's centre, which SDL
  // counts as relative motion for the next update.
  static void move(int dx, int dy) {
    SDL_WarpMouse(kWidth / 2, kHeight / 2);
    SDL_GetRelativeMouseState(nullptr, nullptr);
    SDL_WarpMouse(static_cast<Uint16>(kWidth / 2 + dx), static_cast<Uint16>(kHeight / 2 + dy));
  }

  static void pushButton(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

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
  EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);

  // The warp is not taken for motion.
  mMouse->update();
  EXPECT_EQ(deliverDueEvents(), 0);
  EXPECT_EQ(mMouse->getX(), kWidth / 2);
}

TEST_F(SDLMouseTest, MotionIsClampedToTheWindow) {
  struct Case {
    int startX, startY, dx, dy, endX, endY;
  };
  const Case cases[] = {
      {10, 100, -25, 0, 0, 100},
      {kWidth - 1, 100, 25, 0, kWidth, 100},  // the width itself, not width - 1
      {100, 5, 3, -30, 103, 0},
      {100, kHeight - 2, 0, 40, 100, kHeight},
      {100, 100, 7, 9, 107, 109},
  };
  for (const Case& c : cases) {
    mMouse->setPosition(c.startX, c.startY);
    move(c.dx, c.dy);
    mMouse->update();
    EXPECT_EQ(mMouse->getAbsoluteX(), c.endX) << c.startX << "+" << c.dx;
    EXPECT_EQ(mMouse->getAbsoluteY(), c.endY) << c.startY << "+" << c.dy;
  }
  deliverDueEvents();
  ASSERT_EQ(mSeen.mSeen.size(), 5u);
  EXPECT_EQ(mSeen.mSeen[1].toString(), "[Event: MouseMove,x(640),y(100)]");
  EXPECT_EQ(mSeen.mSeen[0].toString(), "[Event: MouseMove,x(0),y(100)]");
}

TEST_F(SDLMouseTest, AFrameWithoutMotionPostsNoMove) {
  move(5, 5);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), kWidth / 2 + 5);
  mMouse->setRelativeMode();
  EXPECT_EQ(mMouse->getX(), 5);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), 0);  // the motion of the last update
  EXPECT_EQ(mMouse->getY(), 0);
  EXPECT_EQ(mMouse->getButtons(), 0u);
  EXPECT_FALSE(mMouse->isLeftButtonDown());
  EXPECT_FALSE(mMouse->isRightButtonDown());
  EXPECT_EQ(deliverDueEvents(), 1);
}

TEST_F(SDLMouseTest, RelativeModeReadsMotionWhileThePositionFollows) {
  mMouse->setRelativeMode();
  EXPECT_TRUE(mMouse->isRelativeMode());
  mMouse->setPosition(kWidth - 10, 50);
  move(30, -4);
  mMouse->update();
  EXPECT_EQ(mMouse->getX(), 30);
  EXPECT_EQ(mMouse->getY(), -4);
  EXPECT_EQ(mMouse->getAbsoluteX(), kWidth);
  EXPECT_EQ(mMouse->getAbsoluteY(), 46);
  mMouse->clearRelativeMode();
  EXPECT_EQ(mMouse->getX(), kWidth);
}

TEST_F(SDLMouseTest, ButtonsPostAtTheOldPositionBeforeTheFramesMotion) {
  mNow = 7000;
  mMouse->setPosition(100, 200);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  move(10, 0);
  mMouse->update();
  mNow = 8000;
  deliverDueEvents();
  EXPECT_EQ(typeNames(mSeen.mSeen), (std::vector<std::string>{"MouseDownLeft", "MouseUpLeft", "MouseDownRight",
                                                              "MouseUpRight", "MouseMove"}));
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(mSeen.mSeen[k].x, 100);
    EXPECT_EQ(mSeen.mSeen[k].y, 200);
    EXPECT_EQ(mSeen.mSeen[k].mask, 0);
  }
  EXPECT_EQ(mSeen.mSeen[4].x, 110);
  EXPECT_EQ(mSeen.mSeen[4].i, 0);
}

TEST_F(SDLMouseTest, EventsCarryTheFrameTime) {
  mNow = 7000;
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  move(1, 1);
  mMouse->update();
  mNow = 7100;
  move(2, 2);
  mMouse->update();  // no button: the move is stamped when queued
  mNow = 7200;
  qvtest::LogCapture log("E");
  EventDispatcher::printEventsToLog();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "EventDispatcher::printEventsToLog():",
                             "[Event: MouseDownRight,x(320),y(240),time(7000)]",
                             "[Event: MouseMove,x(321),y(241),time(7000)]",
                             "[Event: MouseMove,x(323),y(243),time(7100)]",
                         }));
}

TEST_F(SDLMouseTest, EveryQueuedButtonIsTakenInOneFrame) {
  for (int k = 0; k < 70; ++k) pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  mMouse->update();
  EXPECT_EQ(deliverDueEvents(), 70);
}

TEST_F(SDLMouseTest, DragFactsComeFromTheDragHelper) {
  struct Case {
    bool dragging, dropTarget, seenDragging, seenOver;
  };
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

  gDrag.mDragging = true;
  gDrag.mDropTarget = true;
  mMouse->update();
  SDLMouse::setDragStatusSource(&noDrag);
  qvtest::AssertRecorder asserts;
  mMouse->update();
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "SDLMouse");
  EXPECT_EQ(asserts.assertions()[0].condition, "drag");
  EXPECT_FALSE(mMouse->isDragging());
  EXPECT_FALSE(mMouse->isOverDropTarget());
}

TEST_F(SDLMouseTest, TheStubsAnswerAsTheyShould) {
  EXPECT_TRUE(mMouse->reacquire());
  EXPECT_TRUE(mMouse->close());
  mMouse->unacquire();
}
