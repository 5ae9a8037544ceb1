/*
 * Feeds hand-made key events into SDL's queue, lets the keyboard's update turn them into game
 * events, and reads the result from a recording handler after delivery. Pushing, updating and
 * delivering are separate steps, so a test can move the clock or inspect the queue between them.
 * The modifier table needs no SDL session and runs without the fixture. The remaining tests cover
 * the key repeat settings and the calls that do little work.
 */
#include "EventTestSupport.h"

#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/Keyboard.h"
#include "support/LogCapture.h"
#include "util/RegistryMap.h"

#include <SDL.h>

#include <gtest/gtest.h>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

class KeyboardTest : public qvtest::SdlEventTest {
protected:
  void SetUp() override {
    qvtest::SdlEventTest::SetUp();
    // The dispatcher keeps a pointer to this fixture member; the inherited TearDown resets the
    // dispatcher before the member is destroyed.
    EventDispatcher::addHandler(&mSeen, 2);
  }

  static void pushKey(Uint8 type, SDLKey key, int mod = KMOD_NONE, Uint16 unicode = 0) {
    // Zero-initialised, so fields not set below hold no leftover values.
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    event.key.keysym.unicode = unicode;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  RecordingHandler mSeen{"seen"};
};

}  // namespace

TEST(KeyboardModifiers, SdlStateBecomesEventBits) {
  struct Case {
    int sdl;
    int32_t bits;
  };
  // Left and right keys share one bit, while Meta and Mode contribute nothing. The last row adds
  // Shift 1, Caps 2, Alt 4, Control 8 and Num 16 to get 31.
  const Case cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LSHIFT, 1},
      {KMOD_RSHIFT, 1},
      {KMOD_LSHIFT | KMOD_CAPS, 3},
      {KMOD_NUM, 16},
      {KMOD_LCTRL, 8},
      {KMOD_RCTRL | KMOD_RALT, 12},
      {KMOD_LALT, 4},
      {KMOD_LMETA | KMOD_RMETA | KMOD_MODE, 0},
      {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_CAPS | KMOD_NUM, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(Keyboard::getModifiers(c.sdl), c.bits) << std::hex << c.sdl;
}

TEST_F(KeyboardTest, KeyEventsBecomePressAndReleaseEvents) {
  mNow = 4200;
  pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_CAPS, 'A');
  pushKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT | KMOD_CAPS);
  pushKey(SDL_KEYDOWN, SDLK_F1, KMOD_NUM);
  qvtest::LogCapture log("w");
  EXPECT_TRUE(Keyboard::getInstance()->update());
  // The text after == comes from the key code, not from the typed character: Shift+a still logs a,
  // and F1 is 0x11a, whose low byte is 0x1a.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: Got a key: a == a", "Warn: Got a key: a == a",
                                                   "Warn: Got a key: f1 == \x1a"}));
  deliverDueEvents();
  ASSERT_EQ(mSeen.mSeen.size(), 3u);
  // mod 0x3 is Shift plus Caps. Delivered events show no time although the clock stood at 4200;
  // the stamp is visible only while they are queued.
  EXPECT_EQ(mSeen.mSeen[0].toString(), "[Event: KeyPress,mod(0x3),mask(0xffffffff),i(0x61),s(A)]");
  EXPECT_EQ(mSeen.mSeen[1].toString(), "[Event: KeyRelease,mod(0x3),mask(0xffffffff),i(0x61)]");
  EXPECT_EQ(mSeen.mSeen[2].toString(), "[Event: KeyPress,mod(0x10),mask(0xffffffff),i(0x11a)]");
}

TEST_F(KeyboardTest, ACharacterBeyondLatin1IsItsUtf8Text) {
  pushKey(SDL_KEYDOWN, SDLK_WORLD_28, KMOD_NONE, 0xfc);   // u with diaeresis: its Latin-1 byte
  pushKey(SDL_KEYDOWN, SDLK_UNKNOWN, KMOD_NONE, 0x20ac);  // the euro sign
  pushKey(SDL_KEYDOWN, SDLK_UNKNOWN, KMOD_NONE, 0x0141);  // L with stroke: not the A of its low byte
  Keyboard::getInstance()->update();
  deliverDueEvents();
  ASSERT_EQ(mSeen.mSeen.size(), 3u);
  // Characters up to 0xff stay a single byte, so this one is not valid UTF-8 by itself. Above that
  // the text is UTF-8: 0x20ac splits into the bits 0010, 000010 and 101100, giving e2 82 ac.
  EXPECT_EQ(mSeen.mSeen[0].s, "\xfc");
  EXPECT_EQ(mSeen.mSeen[1].s, "\xe2\x82\xac");
  EXPECT_EQ(mSeen.mSeen[2].s, "\xc5\x81");
}

TEST_F(KeyboardTest, KeyEventsAreStampedWithTheirFrame) {
  mNow = 4200;
  pushKey(SDL_KEYDOWN, SDLK_b);
  Keyboard::getInstance()->update();
  // The clock moves on after the update, so a stamp of 4200 proves that the time was taken there
  // and not when the queue is printed.
  mNow = 4300;
  qvtest::LogCapture log("E");
  EventDispatcher::printEventsToLog();
  EXPECT_EQ(log.lines().back(), "[Event: KeyPress,mask(0xffffffff),time(4200),i(0x62)]");
}

TEST_F(KeyboardTest, ABurstOfKeysIsSpreadOverFrames) {
  // Each pair of events presses and releases one key: k = 0 and 1 give a, k = 38 and 39 give the
  // key 19 places after it.
  for (int k = 0; k < 40; ++k) pushKey(k % 2 ? SDL_KEYUP : SDL_KEYDOWN, static_cast<SDLKey>(SDLK_a + k / 2));
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  ASSERT_EQ(SDL_PushEvent(&button), 0);

  Keyboard::getInstance()->update();
  // One update takes at most 32 key events. The other 8 wait in SDL's queue for the next update,
  // in their original order.
  EXPECT_EQ(deliverDueEvents(), 32);
  Keyboard::getInstance()->update();
  EXPECT_EQ(deliverDueEvents(), 8);
  Keyboard::getInstance()->update();
  EXPECT_EQ(deliverDueEvents(), 0);
  ASSERT_EQ(mSeen.mSeen.size(), 40u);
  EXPECT_EQ(mSeen.mSeen[39].i, SDLK_a + 19);
  EXPECT_EQ(mSeen.mSeen[39].type, EvKeyRelease);

  // The mouse button is left for the mouse.
  SDL_Event left;
  // Peeking copies the event without removing it. It is the first one left, so the key events
  // queued ahead of it are gone.
  EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
  EXPECT_EQ(left.type, SDL_MOUSEBUTTONDOWN);
}

TEST_F(KeyboardTest, InitTakesTheRepeatSettings) {
  qvtest::LogCapture log("i");
  EXPECT_TRUE(Keyboard::getInstance()->init());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Info: Successfully Initialized Keyboard"}));
  int delay = -1;
  int interval = -1;
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, Keyboard::kDefaultRepeatDelay);
  EXPECT_EQ(interval, Keyboard::kDefaultRepeatInterval);

  // init reads the settings again on each call. The number is used as given, while text that is no
  // number yields an interval of 0, not the default.
  util::RegistryMap::lookup("user/console/repeatDelay").setString("250");
  util::RegistryMap::lookup("user/console/repeatRate").setString("fast");
  Keyboard::getInstance()->init();
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 250);
  EXPECT_EQ(interval, 0);
  // The fixture does not restore the registry, so the test undoes its own entries.
  util::RegistryMap::lookup("user/console/repeatDelay").setString("");
  util::RegistryMap::lookup("user/console/repeatRate").setString("");

  // Character translation is on: SDL reports what a key types.
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
}

TEST_F(KeyboardTest, TheStubsAnswerAsTheyShould) {
  Keyboard* keyboard = Keyboard::getInstance();
  EXPECT_EQ(keyboard, Keyboard::getInstance());
  EXPECT_TRUE(keyboard->reacquire());
  EXPECT_TRUE(keyboard->close());
  keyboard->unacquire();
  // Capturing starts just before the one call expected to write, so the exact comparison covers
  // that message alone.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(keyboard->keyDown());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Keyboard::keyDown() not yet implemented!\n");
}
