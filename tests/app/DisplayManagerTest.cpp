#include "FakeDisplay.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

namespace {

util::RegEntry& setting(const char* name) {
  return util::RegistryMap::lookup((std::string("user/rodevedod/world/") + name).c_str());
}

const std::vector<DisplayMode> kModes16 = {{1280, 1024, 16, 0}, {1024, 768, 16, 0}, {800, 600, 16, 0}, {640, 480, 16, 0}};

}  // namespace

TEST(DisplayManagerSettings, ResolutionTexts) {
  struct Case {
    const char* text;
    std::vector<DisplayMode> modes;
    DisplayMode expected;
  };
  const std::vector<DisplayMode> modes24 = {{1280, 1024, 24, 0}, {800, 600, 24, 0}};
  const Case cases[] = {
      {"800x600", kModes16, {800, 600, 16, 0}},
      {"800,600", kModes16, {800, 600, 16, 0}},
      {"800 600", kModes16, {800, 600, 16, 0}},
      {"1024x768x16", kModes16, {1024, 768, 16, 0}},
      {"800x600x16x75", kModes16, {800, 600, 16, 75}},  // listed modes carry refresh 0
      {"1024x768x32", kModes16, {1024, 768, 16, 0}},    // not listed: a window at the desktop's depth
      {"0x600", kModes16, {640, 480, 16, 0}},           // width 0
      {"800x-2", kModes16, {640, 480, 16, 0}},
      {"wide", kModes16, {800, 600, 16, 0}},  // one part: the defaults stand
      // Without a depth the desktop's is taken, so the saved window opens again.
      {"800x600", modes24, {800, 600, 24, 0}},
      {"800x600x16", modes24, {800, 600, 24, 0}},
      {"900x700", kModes16, {900, 700, 16, 0}},  // no full-screen mode: a window of the size
  };
  for (const Case& c : cases) {
    qvtest::ConfigScope scope;
    FakeDisplay display(c.modes);
    setting("resolution").setString(c.text);
    display.readSettings();
    EXPECT_EQ(display.getWidth(), c.expected.width) << c.text;
    EXPECT_EQ(display.getHeight(), c.expected.height) << c.text;
    EXPECT_EQ(display.getDepth(), c.expected.depth) << c.text;
    EXPECT_EQ(setting("resolution").getString(), c.text) << "a stored resolution is not rewritten";
  }
}

// Xvfb lists 1024 x 768 alone for full screen; SDL lists the desktop and
// the smaller standard modes for a window.
struct XvfbDisplay : FakeDisplay {
  std::vector<DisplayMode> listModes() override {
    if (isFullscreen()) return {{1024, 768, 24, 0}};
    return {{1024, 768, 24, 0}, {800, 600, 24, 0}, {640, 480, 24, 0}};
  }
};

// A size full screen does not offer is shown in a window of that size, on
// the first start as on every later one, and the settings keep the
// player's choice.
TEST(DisplayManagerSettings, AWindowKeepsAnySizeThatFitsAndFullScreenWithoutTheSizeShowsItInAWindow) {
  struct Case {
    bool windowed;
    const char* text;  // null: a first start, no resolution stored
    bool fullscreen;
    DisplayMode expected;
    const char* said;
  };
  const Case cases[] = {
      {true, "800x600", false, {800, 600, 24, 0}, nullptr},
      {true, "900x700", false, {900, 700, 24, 0}, nullptr},
      {true, "640x480x16", false, {640, 480, 24, 0}, nullptr},
      {true, "1280x1024", false, {1024, 768, 24, 0}, "Info: A 1280x1024 window does not fit the screen; using 1024x768."},
      {false,
       "800x600",
       false,
       {800, 600, 24, 0},
       "Info: Full screen has no 800x600 mode; showing the game in a 800x600 window."},
      {false,
       nullptr,
       false,
       {800, 600, 24, 0},
       "Info: Full screen has no 800x600 mode; showing the game in a 800x600 window."},
      {false,
       "1280x1024",
       false,
       {1024, 768, 24, 0},
       "Info: Full screen has no 1280x1024 mode; showing the game in a 1024x768 window."},
      {false, "1024x768", true, {1024, 768, 24, 0}, nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = c.text ? c.text : "800x600";
    qvtest::ConfigScope scope;
    XvfbDisplay display;
    if (c.windowed) setting("windowed").setString("1");
    if (c.text) setting("resolution").setString(c.text);
    // The size shown in a window is a note, not an error.
    qvtest::LogCapture log("i");
    display.readSettings();
    EXPECT_EQ(display.isFullscreen(), c.fullscreen) << text;
    EXPECT_EQ(display.getWidth(), c.expected.width) << text;
    EXPECT_EQ(display.getHeight(), c.expected.height) << text;
    EXPECT_EQ(display.getDepth(), c.expected.depth) << text;
    EXPECT_EQ(log.lines(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << text;
    EXPECT_EQ(setting("resolution").getString(), text) << "the stored resolution is the player's";
    EXPECT_EQ(setting("fullscreen").getFloat(), c.windowed ? 0.0f : 1.0f) << "the stored choice is the player's";
  }
}

// A screen of 640 x 480, which lists that mode alone, for full screen and
// for a window.
struct SmallScreen : FakeDisplay {
  std::vector<DisplayMode> listModes() override { return {{640, 480, 24, 0}}; }
};

// A first start never opens larger than the screen and keeps what it
// opens with; a size the player stored is shown in a window that fits,
// said in the log, and stays the player's.
TEST(DisplayManagerSettings, OnASmallScreenAFirstStartFitsAndAStoredSizeIsShownInAWindowThatFits) {
  struct Case {
    bool windowed;
    const char* text;  // null: a first start
    bool fullscreen;
    const char* stored;
    const char* said;
  };
  const Case cases[] = {
      {true, nullptr, false, "640x480", "Info: The screen has no room for 800x600; a first start opens at 640x480."},
      {false, nullptr, true, "640x480", "Info: The screen has no room for 800x600; a first start opens at 640x480."},
      {true, "800x600", false, "800x600", "Info: A 800x600 window does not fit the screen; using 640x480."},
      {false, "800x600", false, "800x600",
       "Info: Full screen has no 800x600 mode; showing the game in a 640x480 window."},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.windowed ? "windowed " : "full screen ") + (c.text ? c.text : "first");
    qvtest::ConfigScope scope;
    SmallScreen display;
    if (c.windowed) setting("windowed").setString("1");
    if (c.text) setting("resolution").setString(c.text);
    qvtest::LogCapture log("i");
    display.readSettings();
    EXPECT_EQ(display.isFullscreen(), c.fullscreen) << name;
    EXPECT_EQ(display.getWidth(), 640) << name;
    EXPECT_EQ(display.getHeight(), 480) << name;
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.said}) << name;
    EXPECT_EQ(setting("resolution").getString(), c.stored) << name;
  }
  // Where no listed mode lies between 640 x 480 and the default, the
  // default stands and the window is fitted as for a stored size.
  qvtest::ConfigScope scope;
  FakeDisplay tiny({{600, 400, 24, 0}});
  setting("windowed").setString("1");
  tiny.readSettings();
  EXPECT_EQ(setting("resolution").getString(), "800x600");
  EXPECT_EQ(tiny.getWidth(), 600);
}

// Before the window opens, a display that accepts any mode may list the
// desktop without its size: that says nothing, and the window is as asked.
TEST(DisplayManagerSettings, ADesktopOfNoSizeLeavesTheWindowAsAsked) {
  qvtest::ConfigScope scope;
  FakeDisplay display({{0, 0, 24, 0}});
  setting("windowed").setString("1");
  setting("resolution").setString("800x600");
  qvtest::LogCapture log("e");
  display.readSettings();
  EXPECT_EQ(display.getWidth(), 800);
  EXPECT_EQ(display.getHeight(), 600);
  EXPECT_TRUE(log.lines().empty());
}

TEST(DisplayManagerSettings, AFirstRunStoresTheDefaultsItOpensWith) {
  qvtest::ConfigScope scope;
  FakeDisplay display(kModes16);
  display.readSettings();
  EXPECT_EQ(setting("resolution").getString(), "800x600");
  EXPECT_EQ(setting("fullscreen").getFloat(), 1.0f);
  EXPECT_TRUE(display.isFullscreen());
  EXPECT_EQ(display.getWidth(), 800);
  EXPECT_EQ(display.getDepth(), 16);
  EXPECT_EQ(display.getStencilBits(), 0);
}

TEST(DisplayManagerSettings, WindowedFullscreenAndStencil) {
  {
    qvtest::ConfigScope scope;
    FakeDisplay display(kModes16);
    setting("windowed").setString("1");
    display.readSettings();
    EXPECT_FALSE(display.isFullscreen());
    EXPECT_EQ(setting("fullscreen").getFloat(), 0.0f);
  }
  {
    qvtest::ConfigScope scope;
    FakeDisplay display(kModes16);
    setting("windowed").setString("1");
    setting("fullscreen").setString("1");
    setting("stencilBits").setString("8.9");
    display.readSettings();
    EXPECT_TRUE(display.isFullscreen());
    EXPECT_EQ(display.getStencilBits(), 8);
  }
}

TEST(DisplayManager, ModesResolutionAndWindowFlags) {
  FakeDisplay display(kModes16);
  EXPECT_EQ(display.checkMode(800, 600, 16, 60), GLDisplayManager::kModeListed);
  EXPECT_EQ(display.checkMode(800, 600, 24, 0), GLDisplayManager::kModeNotListed);
  EXPECT_EQ(display.setResolution(1024, 768, 32, 0), GLDisplayManager::kModeNotListed);
  EXPECT_EQ(display.getWidth(), 800);
  EXPECT_EQ(display.setResolution(800, 600, 16, 0), GLDisplayManager::kResolutionUnchanged);
  EXPECT_EQ(display.setResolution(800, 600, 16, 75), GLDisplayManager::kResolutionChanged);
  EXPECT_EQ(display.setResolution(1024, 768, 16, 0), GLDisplayManager::kResolutionChanged);
  EXPECT_TRUE(display.setFullscreen(false));
  EXPECT_FALSE(display.setFullscreen(false));

  EXPECT_TRUE(display.initWindow());
  EXPECT_TRUE(display.takeWindowCreated());
  EXPECT_FALSE(display.takeWindowCreated());
  display.destroyWindow(false);
  EXPECT_TRUE(display.needsWindowReinit());
  display.initWindow();
  EXPECT_FALSE(display.needsWindowReinit());
  display.destroyWindow(true);
  EXPECT_FALSE(display.needsWindowReinit());
  display.recreateWindow();
  EXPECT_EQ(display.opened, 3);
  EXPECT_FALSE(display.needsWindowReinit());
}

TEST(DisplayManager, NoWindowBeforeAResolution) {
  FakeDisplay display;
  display.setSize(0, 600, 16);
  qvtest::LogCapture log("V");
  EXPECT_FALSE(display.initWindow());
  EXPECT_FALSE(display.takeWindowCreated());
  EXPECT_TRUE(log.contains("GLDisplayManager::initWindow() called before setResolution()"));
}
