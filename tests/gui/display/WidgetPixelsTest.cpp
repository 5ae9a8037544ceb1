// The widgets drawn for real into an 800 by 600 window (Xvfb under ctest,
// Mesa's software renderer), in a mouse root at opacity 1: a text button,
// a colour chooser, a multi-state button with solid state pictures made
// here, a slider, the two dials and a scroll bar with the game's own GUI
// art. Skips when no X server answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "gui/Alphabet.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/MouseCursor.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/vcAngle.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "gui/vcScrollBar.h"
#include "gui/vcSlider.h"
#include "support/TestHome.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

using Rgb = std::array<int, 3>;

// A solid 8 by 8 picture of one colour, given to the asset tree under the
// name the texture manager looks it up by.
void solidPicture(const std::string& folder, const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
  ImageData image;
  image.width = 8;
  image.height = 8;
  image.colorDepth = 4;
  image.attributeBits = 8;
  image.data = new uint8_t[8 * 8 * 4];
  image.initialized = true;
  for (int i = 0; i < 64; ++i) {  // Targa order: blue, green, red, alpha
    image.data[i * 4] = b;
    image.data[i * 4 + 1] = g;
    image.data[i * 4 + 2] = r;
    image.data[i * 4 + 3] = 255;
  }
  const std::string path = folder + "/" + name;
  ASSERT_TRUE(Targa::writeTarga(path.c_str(), image));
  AssetTree::getInstance()->insert("textures/" + name, new FilesystemFile(path));
}

template <class T>
T* place(RegionMode& mode, T* component, const std::string& name, float x, float y, float width, float height) {
  component->setName(name);
  component->setPosition(math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  component->setSize(width, height);
  mode.addComponent(RCPtr<ConsoleComponent>(component));
  return component;
}

// How many pixels of the box (inclusive) have the colour.
int countColor(const ScreenPixels& screen, int x0, int y0, int x1, int y1, const Rgb& color) {
  int count = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) count += screen.at(x, y) == color ? 1 : 0;
  }
  return count;
}

class WidgetPixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
    for (const char* art : {vcSlider::kNotchTexture, vcAngle::kNotchTexture, DialRing::kRingsTexture,
                            vcRange::kRangeTexture}) {
      AssetTree::getInstance()->insert(art, new FilesystemFile(qvtest::gameDir() + "/" + art));
    }
    const std::string folder = qvtest::makeTempDir("widgetart");
    solidPicture(folder, "state_red.tga", 255, 0, 0);
    solidPicture(folder, "state_blue.tga", 0, 0, 255);
    util::RegistryMap::lookup(MouseCursor::kSettingKey).setString("models/no_such_cursor.cob");
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Screen", true);
    RegionMode& mode = *tree->regionWithName("Screen")->getOrCreateMode("Main");
    launch = place(mode, Button::createButton("x", 0, 0, 1, 1, "Launch", 5, 0, 255, 0), "Launch", 400, 400, 2000, 600);
    chooser = place(mode, new vcColor(4), "Paint", 400, 1400, 3200, 800);
    chooser->setColor(Color(255, 0, 255, 255));
    state = place(mode, new vcButton(true, 0, 1, 0, 1), "State", 4400, 400, 1200, 800);
    state->setStateTexture(0, "textures/state_red.tga");
    state->setStateTexture(1, "textures/state_blue.tga");
    place(mode, new vcSlider(0, 100, 50, 1, 5), "Slider", 4400, 2000, 3000, 400);
    place(mode, new vcAngle(true, 0, 359, 30, 1, 0), "Heading", 400, 3000, 2000, 2000);
    place(mode, new vcRange(0, 360, 120, 1, 0), "Arc", 2800, 3000, 2000, 2000);
    vcScrollBar* bar = place(mode, new vcScrollBar(true), "Bar", 7400, 400, 300, 4000);
    bar->setThumb(0.25f, 0.5f);
    name = place(mode, new EditField(2000, 300, 20, "Ada", true), "Name", 4400, 4800, 2000, 300);
    tree->setAlpha(1.0f);
    // The cursor's triangle stays out of the way.
    SDLMouse::getInstance()->setPosition(795, 595);
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  static void deliver(int32_t type, int x, int y) { deliverMouse(type, x, y); }
  static ScreenPixels frame(const std::string& name) { return drawTreeFrame(kWidth, kHeight, name); }

  FakeDisplay display;
  ComponentTree* tree = nullptr;
  Button* launch = nullptr;
  vcColor* chooser = nullptr;
  vcButton* state = nullptr;
  EditField* name = nullptr;
};

const Rgb kGreen = {0, 255, 0};
const Rgb kHover = {255, 240, 40};

}  // namespace

TEST_F(WidgetPixels, ATextButtonLightsUpUnderThePointer) {
  const ScreenPixels rest = frame("widgets_rest.tga");
  // The button covers pixels 40 to 240 by 40 to 100.
  EXPECT_GT(countColor(rest, 40, 40, 240, 100, kGreen), 20);
  EXPECT_EQ(countColor(rest, 40, 40, 240, 100, kHover), 0);
  deliver(EvMouseMove, 140, 70);
  const ScreenPixels over = frame("widgets_flyover.tga");
  EXPECT_GT(countColor(over, 40, 40, 240, 100, kHover), 20);
  EXPECT_EQ(countColor(over, 40, 40, 240, 100, kGreen), 0);
}

// An editable field is framed in bright yellow only while it has the keys.
TEST_F(WidgetPixels, OnlyTheFieldThatTakesTheKeysIsFramedBright) {
  const Rgb kYellow = {255, 255, 0};
  // The field covers pixels 440 to 640 by 480 to 510, its frame just outside.
  // (A glyph's edge may reach into the ring; a frame is hundreds of pixels.)
  const auto ring = [](const ScreenPixels& shot, const Rgb& color) {
    return countColor(shot, 436, 476, 644, 514, color) - countColor(shot, 441, 481, 639, 509, color);
  };
  const ScreenPixels idle = frame("field_idle.tga");
  EXPECT_LT(ring(idle, kYellow), 10);
  name->takeFocus();
  const ScreenPixels focused = frame("field_focused.tga");
  EXPECT_GT(ring(focused, kYellow), 100);
}

TEST_F(WidgetPixels, TheColourChooserShowsItsCellsAndFramesTheChosenOne) {
  const ScreenPixels screen = frame("widgets_colours.tga");
  // Cells 79.75 pixels wide from pixel 40, rows 140 to 220.
  EXPECT_EQ(screen.at(80, 180), (Rgb{128, 128, 128}));
  EXPECT_EQ(screen.at(160, 180), (Rgb{0, 0, 128}));
  EXPECT_EQ(screen.at(240, 180), (Rgb{128, 0, 0}));
  EXPECT_EQ(screen.at(319, 180), (Rgb{0, 128, 0}));
  EXPECT_EQ(screen.at(120, 180), (Rgb{255, 255, 255})) << "the white frame's right side";
  EXPECT_EQ(screen.at(200, 180), (Rgb{0, 0, 0})) << "no frame round cell 1";
  EXPECT_EQ(screen.at(200, 140), (Rgb{255, 0, 255})) << "the outer frame";
}

TEST_F(WidgetPixels, AMultiStateButtonShowsThePictureOfItsState) {
  EXPECT_EQ(frame("widgets_state0.tga").at(500, 80), (Rgb{255, 0, 0}));
  deliver(EvMouseMove, 500, 80);
  deliver(EvMouseDownLeft, 500, 80);
  deliver(EvMouseUpLeft, 500, 80);
  EXPECT_EQ(state->snappedValue(), 1.0f);
  EXPECT_EQ(frame("widgets_state1.tga").at(500, 80), (Rgb{0, 0, 255}));
}

TEST_F(WidgetPixels, TheSliderTrackRunsAlongItsBottom) {
  const ScreenPixels screen = frame("widgets_slider.tga");
  // The slider covers pixels 440 to 740 by 200 to 240; its notch is at 583.
  for (const int x : {470, 520, 650, 700}) EXPECT_EQ(screen.at(x, 239), (Rgb{0, 64, 0})) << x;
  EXPECT_EQ(screen.at(470, 225), (Rgb{0, 0, 0})) << "above the bottom line";
}

TEST_F(WidgetPixels, SixteenColoursEndInABlackCell) {
  vcColor* many = new vcColor(16);
  many->setAlpha(1.0f);
  place(*tree->regionWithName("Screen")->getOrCreateMode("Main"), many, "Many", 400, 5200, 6400, 400);
  const ScreenPixels screen = frame("widgets_sixteen.tga");
  // Cells 40 pixels wide from pixel 40, rows 520 to 560.
  EXPECT_EQ(screen.at(60 + 14 * 40, 540), (Rgb{255, 255, 0})) << "cell 14 is yellow";
  EXPECT_EQ(screen.at(60 + 15 * 40, 540), (Rgb{0, 0, 0})) << "the last cell is black";
}

TEST_F(WidgetPixels, TheDialsAndTheScrollBarShowTheirParts) {
  const ScreenPixels screen = frame("widgets_dials.tga");
  auto near = [](const Rgb& seen, const Rgb& wanted) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(seen[c] - wanted[c]) > 3) return false;
    }
    return true;
  };
  // The range dial is centred on pixel (380, 400), 200 pixels across; its
  // wedge opens 60 degrees to each side of straight up.
  EXPECT_PRED2(near, screen.at(380, 320), (Rgb{0, 128, 0})) << "the wedge over the band";
  EXPECT_PRED2(near, screen.at(380, 480), (Rgb{0, 19, 0})) << "the band's light fill in the ring colour";
  EXPECT_EQ(screen.at(380, 400), (Rgb{0, 0, 0})) << "nothing inside the band but the text";
  // The angle dial at 30 degrees, centred on (140, 400): its pointer.
  EXPECT_PRED2(near, screen.at(101, 332), (Rgb{0, 128, 0}));
  EXPECT_PRED2(near, screen.at(179, 332), (Rgb{0, 19, 0})) << "the mirror point has no pointer";
  // The scroll bar's thumb over 0.25 to 0.5 of its track: pixels 155 to 240.
  EXPECT_EQ(screen.at(755, 197), (Rgb{0, 127, 0}));
  EXPECT_EQ(screen.at(755, 300), (Rgb{0, 0, 0}));
}
