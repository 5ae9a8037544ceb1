/*
 * Checks the start-up pictures through recorded GL calls and a clock that the test controls. The
 * screen asks the fake operations for the time, for a wait and for events; only a wait moves the
 * clock, so the number of steps is exact and no real time passes. The first call after a reset
 * shows the logo and then the loading screen, and later calls show the screen alone. Tests of the
 * screen itself therefore make one call first and clear the recorded calls before the one they
 * examine.
 */
#include "DrawingFixture.h"
#include "app/LoadingScreen.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "support/LogCapture.h"
#include "support/TargaFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <map>

namespace {

// The opening logo's wait on a clock that moves only when the screen waits.
uint32_t sNow = 0;
int sDelays = 0;
std::deque<Uint8> sEvents;
// The clock time at which each queued event shows up.
uint32_t sEventsFrom = 0;

const SplashWaitOps kFakeWait = {
    [] { return sNow; },
    [](uint32_t ms) {
      sNow += ms;
      ++sDelays;
    },
    [](SDL_Event* event) {
      // Nothing arrives before the set time. After that each call gives one event, and 0 once the
      // queue is empty, which lets a loop that takes all pending events end.
      if (sEvents.empty() || sNow < sEventsFrom) return 0;
      event->type = sEvents.front();
      sEvents.pop_front();
      return 1;
    },
};

struct LoadingScreen : DrawingTest {
  void SetUp() override {
    DrawingTest::SetUp();
    resetSplashScreens();
    setSplashWaitOps(&kFakeWait);
    // The clock does not start at 0. A wait measured from 0 and not from the logo's start would
    // end after 40 steps instead of 50.
    sNow = 1000;
    sDelays = 0;
    sEvents.clear();
    sEventsFrom = 0;
    // Game files with the letter case the screen asks for; the texture
    // manager lower-cases the names and the asset tree ignores case.
    int size = 8;
    for (const char* name : {"vesklogo.tga", "Quintaver.tga", "Plumtrex.tga", "SplashA.tga", "SplashB.tga",
                             "Numbers.tga"}) {
      // The sizes run 8x4, 16x8, 32x16 and so on up to 256x128 in the order of the list, so an
      // upload's size tells which picture it is. The path is kept for the test that removes a
      // file.
      mPaths[name] = qvtest::fileTarga(std::string("textures/") + name, size, size / 2);
      size *= 2;  // widths a texture may have
    }
  }
  void TearDown() override {
    setSplashWaitOps(nullptr);
    resetSplashScreens();
    DrawingTest::TearDown();
  }
  std::map<std::string, std::string> mPaths;
  // The calls from the first one named `from` on.
  std::vector<std::string> callsFrom(const std::string& from) const {
    // Once the first match is in, the list is no longer empty and every later call is copied.
    // Without a match the result is empty.
    std::vector<std::string> tail;
    for (const std::string& call : gl.calls()) {
      if (!tail.empty() || call == from) tail.push_back(call);
    }
    return tail;
  }
};

}  // namespace

TEST_F(LoadingScreen, TheFirstCallShowsTheLogoForFiveSecondsThenTheScreen) {
  showSplashScreens("1.07", 0.2f);
  EXPECT_EQ(sDelays, 50) << "100 ms steps until 5000 ms have passed";
  EXPECT_EQ(display.swaps, 2);
  // Every picture is cached for its quad, bound and uncached after it.
  EXPECT_EQ(gl.count("glTexImage2D"), 9);
  // One logo, four pictures and the four characters of "1.07" make 9. The bar has no texture, so
  // it appears only in the count of polygons below.
  EXPECT_EQ(gl.count("glDeleteTextures"), 9);
  std::vector<std::string> uploads = gl.callsNamed({"glTexImage2D"});
  EXPECT_EQ(uploads[0], glCall("glTexImage2D", GL_TEXTURE_2D, 0, 3, 8, 4, 0, GL_RGB, GL_UNSIGNED_BYTE,
                               static_cast<const void*>(nullptr)))
      << "the opening logo first";
  EXPECT_EQ(uploads[1], glCall("glTexImage2D", GL_TEXTURE_2D, 0, 3, 16, 8, 0, GL_RGB, GL_UNSIGNED_BYTE,
                               static_cast<const void*>(nullptr)))
      << "then the title";
  ASSERT_GE(gl.texImages().size(), 2u);
  EXPECT_EQ(gl.texImages()[1].pixels.size(), 16u * 8u * 3u) << "the title's own picture";
  gl.clear();
  showSplashScreens("1.07", 0.4f);
  EXPECT_EQ(sDelays, 50) << "the logo shows once";
  EXPECT_EQ(display.swaps, 3);
  EXPECT_EQ(gl.count("glBegin"), 9) << "four pictures, the bar and four digits";
}

TEST_F(LoadingScreen, AKeyAButtonOrAQuitEndsTheLogosWaitWithinAStep) {
  struct Case {
    Uint8 event;
    bool quits;
  };
  for (const Case& c : {Case{SDL_KEYDOWN, false}, Case{SDL_MOUSEBUTTONDOWN, false}, Case{SDL_QUIT, true}}) {
    // Each case needs the logo to show again and the quit flag to be clear.
    GameState::reset();
    resetSplashScreens();
    sDelays = 0;
    // The mouse movement comes first and must not end the wait by itself; the key release comes
    // last and must not stay in the queue.
    sEvents = {SDL_MOUSEMOTION, c.event, SDL_KEYUP};
    // Counted from the present time, as the clock runs on from case to case. Three waits bring it
    // to 300 ms, the first step past 250, and the step in which the events are taken is still
    // waited out, which makes 4.
    sEventsFrom = sNow + 250;
    showSplashScreens("1", 0.2f);
    EXPECT_EQ(sDelays, 4) << int(c.event);
    EXPECT_TRUE(sEvents.empty()) << "every pending event is taken and dropped";
    EXPECT_EQ(GameState::isQuitting(), c.quits) << "a quit is honoured once start-up is through";
  }
}

TEST_F(LoadingScreen, TheBarIsFilledFromTheLeftInDarkBlue) {
  showSplashScreens("", 0.2f);
  gl.clear();
  // With no version text no digits are drawn. At 0.5 the bar's right edge is -0.5 + 0.5 = 0.0.
  showSplashScreens("", 0.5f);
  const std::vector<std::string> bar = callsFrom(glCall("glDisable", GL_TEXTURE_2D));
  ASSERT_GE(bar.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 8),
            (std::vector<std::string>{glCall("glDisable", GL_TEXTURE_2D), glCall("glBegin", GL_POLYGON),
                                      glCall("glColor3f", 0.0f, 0.0f, 0.25f), glCall("glVertex3f", -0.5f, -0.1f, 0.0f),
                                      glCall("glVertex3f", 0.0f, -0.1f, 0.0f), glCall("glVertex3f", 0.0f, 0.1f, 0.0f),
                                      glCall("glVertex3f", -0.5f, 0.1f, 0.0f), "glEnd()"}));
  // The digits that follow are textured, so texturing has to come back on. The next test uses this
  // call to find where they begin.
  EXPECT_EQ(bar[8], glCall("glEnable", GL_TEXTURE_2D));
}

TEST_F(LoadingScreen, VersionCharactersAreDrawnFromTheirCellsAndOthersTakeNoSpace) {
  showSplashScreens("", 0.2f);
  gl.clear();
  showSplashScreens("1.0 7a", 1.0f);
  const std::vector<std::string> digits = callsFrom(glCall("glEnable", GL_TEXTURE_2D));
  std::vector<std::string> corners;
  std::vector<std::string> texels;
  // Set at the start of each polygon and cleared at its first vertex, so just one texture
  // coordinate and one corner are kept for each character.
  bool first = true;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] == glCall("glBegin", GL_POLYGON)) first = true;
    if (first && digits[i].rfind("glTexCoord2f(", 0) == 0) texels.push_back(digits[i]);
    if (first && digits[i].rfind("glVertex3f(", 0) == 0) {
      corners.push_back(digits[i]);
      first = false;
    }
  }
  // The cells are a quarter of the picture wide: "1" starts at 0 and "7" at 0.5, two cells further
  // right. Four entries for six characters show that the space and "a" are not drawn.
  EXPECT_EQ(texels, (std::vector<std::string>{glCall("glTexCoord2f", 0.0f, 0.75f), glCall("glTexCoord2f", 0.5f, 0.25f),
                                              glCall("glTexCoord2f", 0.25f, 0.25f),
                                              glCall("glTexCoord2f", 0.5f, 0.5f)}));
  // Each drawn character moves 0.03 to the right. The "7" follows the "0" at the same distance,
  // although a space stands between them in the text.
  EXPECT_EQ(corners,
            (std::vector<std::string>{glCall("glVertex3f", -0.988f, 0.9f, 0.0f), glCall("glVertex3f", -0.958f, 0.9f, 0.0f),
                                      glCall("glVertex3f", -0.928f, 0.9f, 0.0f),
                                      glCall("glVertex3f", -0.898f, 0.9f, 0.0f)}));
  // No cell has the index -1, so the values checked below must have been written by the call.
  int column = -1;
  int row = -1;
  EXPECT_TRUE(findDigitCell('W', column, row));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(findDigitCell('k', column, row));
}

TEST_F(LoadingScreen, AMissingPictureIsReportedAndTheScreenStillDraws) {
  std::remove(mPaths["SplashA.tga"].c_str());
  showSplashScreens("", 0.2f);
  qvtest::LogCapture log("e");
  gl.clear();
  showSplashScreens("", 0.6f);
  EXPECT_TRUE(log.contains("MISSING ASSET?: Error opening file (textures/splasha.tga).\n"));
  // Four pictures and the bar, with no version text: the missing picture still gets its polygon.
  // The three swaps are two from the first call and one from this.
  EXPECT_EQ(gl.count("glBegin"), 5);
  EXPECT_EQ(display.swaps, 3);
}
