// The mouse in a real window of the X server, the pointer moved by the
// server itself (XTest) as a person's hand moves it: the game's pointer is
// the system's after the game puts the pointer back, as a pan does each
// frame while the hand moves on.
#include "EventTestSupport.h"

#include "event/DragStatus.h"
#include "event/EventDispatcher.h"
#include "event/SDLMouse.h"
#include "support/XInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib's macros would break the headers above.
#include <SDL_syswm.h>

namespace {

class NoDrag : public event::DragStatus {
public:
  bool isDragging() const override { return false; }
  bool hasDropTarget() const override { return false; }
};

NoDrag gNoDrag;

class PointerDisplayTest : public qvtest::EventTest, public testing::WithParamInterface<bool> {
protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  void SetUp() override {
    qvtest::EventTest::SetUp();
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
    if (!mServer.usable()) GTEST_SKIP() << "no X server with XTest answers at DISPLAY=" << std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    mSdl = true;
    // As the game's window: its own pointer drawn, the system's hidden.
    SDL_ShowCursor(SDL_DISABLE);
    const Uint32 flags = SDL_SWSURFACE | (fullScreen() ? SDL_FULLSCREEN : 0);
    ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, flags), nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_GT(SDL_GetWMInfo(&info), 0);
    mServer.setWindow(info.info.x11.window);
    event::DragStatus::install(&gNoDrag);
    mMouse->clearRelativeMode();
    ASSERT_TRUE(mMouse->init());
  }
  void TearDown() override {
    event::DragStatus::install(nullptr);
    if (mSdl) SDL_Quit();
    qvtest::EventTest::TearDown();
  }

  bool fullScreen() const { return GetParam(); }

  // The frame loop's pump: SDL takes in what the server has sent, once the
  // server has made the motion and SDL's pointer has moved from `from`.
  void pumpAfterMotion(int fromX, int fromY) {
    mServer.flush();
    for (int tries = 0; tries < 200; ++tries) {
      SDL_PumpEvents();
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      if (x != fromX || y != fromY) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "SDL's pointer did not move from " << fromX << " " << fromY;
  }

  // Where the system's pointer is: the server's in a window; in full screen
  // SDL keeps a pointer of its own and holds the server's in the middle.
  void systemPointer(int& x, int& y) const {
    if (fullScreen()) {
      SDL_GetMouseState(&x, &y);
    } else {
      mServer.pointer(x, y);
    }
  }

  void expectSamePointers(const char* when) {
    int x = -1, y = -1;
    systemPointer(x, y);
    EXPECT_EQ(mMouse->getAbsoluteX(), x) << when;
    EXPECT_EQ(mMouse->getAbsoluteY(), y) << when;
  }

  qvtest::XInput mServer;
  qvtest::RecordingHandler mSeen{"seen"};
  SDLMouse* mMouse = SDLMouse::getInstance();
  bool mSdl = false;
};

TEST_P(PointerDisplayTest, APutBackWhileTheHandMovesOnLeavesTheGamesPointerOnTheSystems) {
  // Made, the mouse stands in the middle of the window, as the system's does.
  EXPECT_EQ(mMouse->getAbsoluteX(), kWidth / 2);
  EXPECT_EQ(mMouse->getAbsoluteY(), kHeight / 2);
  expectSamePointers("made");
  // The right button went down here, and a pan puts the pointer back here.
  const int anchorX = 120;
  const int anchorY = 190;
  mMouse->warpTo(anchorX, anchorY);
  mMouse->update();
  expectSamePointers("put at the anchor");
  EventDispatcher::addHandler(&mSeen, 2);
  deliverDueEvents();
  mSeen.mSeen.clear();
  for (int frame = 0; frame < 4; ++frame) {
    // A frame: the hand moves on and the frame's pump reads it; the frame's
    // events put the pointer back, answering the motion the last update
    // read; then the frame's update reads the mouse.
    int fromX = 0, fromY = 0;
    SDL_GetMouseState(&fromX, &fromY);
    mServer.moveBy(5, -2);
    pumpAfterMotion(fromX, fromY);
    mMouse->warpTo(anchorX, anchorY);
    mMouse->update();
    EXPECT_EQ(mMouse->getAbsoluteX(), anchorX) << "frame " << frame;
    EXPECT_EQ(mMouse->getAbsoluteY(), anchorY) << "frame " << frame;
    expectSamePointers("after a put-back");
  }
  deliverDueEvents();
  EXPECT_TRUE(mSeen.mSeen.empty()) << "a motion the put-back undid is no motion of the player's";
  // The hand's next motion counts from the anchor.
  mServer.moveBy(3, 4);
  pumpAfterMotion(anchorX, anchorY);
  mMouse->update();
  EXPECT_EQ(mMouse->getAbsoluteX(), anchorX + 3);
  EXPECT_EQ(mMouse->getAbsoluteY(), anchorY + 4);
  expectSamePointers("after the hand moved on");
  EventDispatcher::removeHandler(&mSeen);
}

INSTANTIATE_TEST_SUITE_P(WindowAndFullScreen, PointerDisplayTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("FullScreen") : std::string("Window");
                         });

}  // namespace
