// The wiring panel drawn for real into an 800 by 600 window (Xvfb under
// ctest, Mesa's software renderer): a panel over pixels 100 to 500 by 100 to
// 400 with two textured tiles and one selected green wire between them,
// and the tile a logic brick's drag cursor draws under the pointer. Skips
// when no X server answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "construction/ConstructionMatchHost.h"
#include "construction/LogCompBrick.h"
#include "screens/wiring/WiringDrawing.h"
#include "screens/wiring/WiringPanel.h"
#include "event/EventDispatcher.h"
#include "graphics/GLCalls.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/GuiModeBracket.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/TestHome.h"
#include "util/SlowableClock.h"
#include "wiring/LogicalProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const char* const kTileTexture = "textures/arena_pad_blue.tga";

class PanelHost : public MatchFacts, public ConstructionMatchHost {
public:
  CSSWiringState* getCurrentCSSWS() override { return state; }
  WSMWiringState* getCurrentWSMWS() override { return state; }
  void fillComponentEvent(Event&, const ComponentProxy&, bool) override {}
  WiringState* state = nullptr;
};

bool isWhite(const std::array<int, 3>& c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; }
// White through the wire texture's grey.
bool isLight(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool isGreen(const std::array<int, 3>& c) { return c[1] > 80 && c[0] < 40 && c[2] < 40; }
bool isBlue(const std::array<int, 3>& c) { return c[2] > 140 && c[0] < 120 && c[2] > c[1]; }

class WiringPanelPixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
    // The window's GL context may be the one an earlier test of this
    // executable drew a model and text in, which leave culling on; the GL
    // state's cache starts afresh with culling off, so make it so, as a new
    // context has it.
    graphics::glCalls().glDisable(GL_CULL_FACE);
    for (const char* name : {kTileTexture, wiring_drawing::kWireTexture, wiring_drawing::kTagTexture}) {
      AssetTree::getInstance()->insert(name, new FilesystemFile(qvtest::gameDir() + "/" + name));
    }
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Screen", true);
    panel = new WiringPanel;
    panel->setName("WiringPanel");
    panel->setPosition(math::Position(math::Point(1000, 0, 1000), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    panel->setSize(4000, 3000);
    panel->setAlpha(1.0f);
    tree->regionWithName("Screen")->getOrCreateMode("Main")->addComponent(RCPtr<ConsoleComponent>(panel));
    tree->setAlpha(1.0f);
    host.state = &state;
    savedFacts = MatchFacts::install(&host);
    saved = ConstructionMatchHost::install(&host);
    wiring_drawing::setClock(&clock);
    LogicalProxy tile;
    tile.setClassName("Relay");
    tile.setName("Relay1");
    tile.setTextureName(kTileTexture);
    tile.setPropertyStrings("gate/b/c/1/0/1");
    tile.setEventNames("Open");
    tile.assignNewID();
    const int a = state.addLogicComponent(tile)->getID();
    tile.assignNewID();
    const int b = state.addLogicComponent(tile)->getID();
    state.getProxyByID(a)->setPanelPosition(-600, -100);
    state.getProxyByID(b)->setPanelPosition(350, -100);
    LogicalWire* wire = state.addWire(a, b, LogicalWire::kSet);
    wire->setEndPoints(125, 125, 125, 125);
    wire->setWireColor(3);
    wire->setSelected(true);
    // Away from the slide of a new wire.
    wire->setCTime(clock.getMillisecondsSinceStart() - 1000);
    prototype = tile;
  }
  void TearDown() override {
    if (panel == nullptr) return;
    LogCompBrick::endDrag();
    ComponentTree::resetInstance();
    wiring_drawing::setClock(nullptr);
    ConstructionMatchHost::install(saved);
    MatchFacts::install(savedFacts);
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  FakeDisplay display;
  ComponentTree* tree = nullptr;
  WiringPanel* panel = nullptr;
  WiringState state;
  PanelHost host;
  MatchFacts* savedFacts = nullptr;
  ConstructionMatchHost* saved = nullptr;
  uint32_t ticks = 100000;
  SlowableClock clock{[this] { return ticks; }};
  LogicalProxy prototype;
};

}  // namespace

TEST_F(WiringPanelPixels, ASelectedWireRunsBetweenTwoTiles) {
  const ScreenPixels shown = drawTreeFrame(kWidth, kHeight, "wiring-panel");
  // Panel (x, y) is pixel (300 + x / 5.625, 250 + y / 5.625): the wire runs
  // along row 254 from the first tile's centre (215) to the second's (385).
  EXPECT_TRUE(isBlue(shown.at(215, 254))) << "the tile covers the wire's end";
  EXPECT_TRUE(isBlue(shown.at(385, 254)));
  for (int x : {250, 350}) {
    bool green = false, white = false;
    for (int y = 244; y <= 264; ++y) {
      green = green || isGreen(shown.at(x, y));
      white = white || isLight(shown.at(x, y));
    }
    EXPECT_TRUE(green) << "the wire's colour at column " << x;
    EXPECT_TRUE(white) << "the selected wire's halo at column " << x;
    EXPECT_EQ(shown.at(x, 240)[1], 0) << "nothing above the wire";
  }
  EXPECT_TRUE(isWhite(shown.at(300, 254))) << "the tag's inner strip in the middle";

  panel->setHidden(true);
  const ScreenPixels empty = drawTreeFrame(kWidth, kHeight, "wiring-panel-hidden");
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x >= 99 && x <= 501 && y >= 99 && y <= 401) continue;
      if (shown.at(x, y) != empty.at(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "nothing of the panel outside its rectangle";
  EXPECT_TRUE(isBlue(shown.at(220, 240)));
  EXPECT_EQ(empty.at(220, 240)[2], 0);
}

TEST_F(WiringPanelPixels, ADraggedLogicTileIsCentredOnThePointerOutsideThePanel) {
  LogBrickDrawCursorFunctor functor(prototype);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glViewport(0, 0, kWidth, kHeight);
  gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  {
    GuiModeBracket gui;
    functor.draw(7000.0f, 5000.0f);
  }
  const ScreenPixels shown = readScreen(kWidth, kHeight, "wiring-panel-drag-cursor");
  // 250 panel units at zoom 0.5625 are 44 pixels: 678 to 722 by 478 to 522.
  for (int x : {682, 700, 718}) EXPECT_TRUE(isBlue(shown.at(x, 500))) << x;
  EXPECT_TRUE(isBlue(shown.at(700, 482)));
  EXPECT_EQ(shown.at(700, 530)[2], 0) << "the tile ends half a tile below the pointer";
  EXPECT_EQ(shown.at(670, 500)[2], 0);
}

// Tiles side by side, a gap of a fifth of a tile between them, and a wire
// that is not selected: the tiles cover the wire's ends, and in the gap
// its tag shows in the wire's colour round the tag's grey.
TEST_F(WiringPanelPixels, AWireBetweenNeighbouringTilesShowsInTheGap) {
  ASSERT_EQ(state.getLogicComponentCount(), 2);
  state.getProxyByID(state.getLogicProxy(1)->getID())->setPanelPosition(-300, -100);
  state.getWire(0).setSelected(false);
  const ScreenPixels shown = drawTreeFrame(kWidth, kHeight, "wiring-panel-neighbours");
  // The first tile ends at panel x -350 (pixel 237.8), the second starts at
  // -300 (246.7); the wire runs along panel y 25 (row 254).
  EXPECT_TRUE(isBlue(shown.at(234, 254)));
  EXPECT_TRUE(isBlue(shown.at(250, 254)));
  int wire = 0;
  for (int x = 239; x <= 245; ++x) {
    for (int y = 246; y <= 262; ++y) {
      const std::array<int, 3> c = shown.at(x, y);
      wire += isGreen(c) || isLight(c) || (c[0] > 150 && c[0] == c[1] && c[1] == c[2]) ? 1 : 0;
    }
  }
  // The tag's arrow (its texture clear at the strip's edges) fills at
  // least five rows of the gap, grey inside a green rim.
  EXPECT_GE(wire, 5 * 7) << "the wire and its tag in the gap";
  int above = 0;
  for (int x = 239; x <= 245; ++x) above += shown.at(x, 240)[1] > 40 ? 1 : 0;
  EXPECT_EQ(above, 0) << "nothing above the tag";
}
