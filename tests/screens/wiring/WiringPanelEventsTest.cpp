// The wiring panel's input, the logic bricks that drop components into it,
// the proxy finder over the bricks, and the panel's drawing order on the
// recording GL table.

#include "WiringPanelFixture.h"

#include "construction/LogCompBrick.h"
#include "construction/ProxyFinder.h"
#include "event/SDLMouse.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"
#include "support/DummyVideo.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using qvtest::WiringPanelTest;

class PanelEvents : public WiringPanelTest {
protected:
  void SetUp() override {
    WiringPanelTest::SetUp();
    DragHelper::getInstance()->reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("Main").get();
    // The base fixture releases the panel in its own TearDown, which runs after the component tree
    // has been reset here. The mode therefore needs a reference of its own, or the panel would be
    // gone too early.
    panel->addRef();
    mode->addComponent(RCPtr<ConsoleComponent>(panel));
    timer = addTile("Timer", 0, 0);
    lamp = addTile("Lamp", 500, 0);
    // Empties the queue of what the set-up caused, so a test sees its own events and no others.
    takeEvents();
  }
  void TearDown() override {
    // The drag functor is shared by all bricks and is not part of the fixture, so a test that
    // leaves a drag open would hand it on to the next one.
    LogCompBrick::endDrag();
    ComponentTree::resetInstance();
    DragHelper::getInstance()->reset();
    WiringPanelTest::TearDown();
  }
  // A logic brick of the class, as the logic holo box names it.
  LogCompBrick* addBrick(const std::string& className) {
    LogCompBrick* brick = new LogCompBrick(RCPtr<VMProxy>());
    brick->setName(ProxyFinder::kLogicalPrefix + className);
    LogicalProxy& prototype = *brick->getLogicalProxy();
    // The class must be a logic class that the base fixture has put in the catalogue: the result
    // is dereferenced without a check and cast to a logic proxy.
    prototype = *static_cast<const LogicalProxy*>(mCatalog.findProxy(className));
    // The fixture's own tile of the class already carries this name, so a dropped copy has to be
    // renamed.
    prototype.setName(className + "1");
    brick->setAlpha(1.0f);
    // The mode owns the brick from here on. The pointer returned to the test stays good until the
    // tree is reset.
    mode->addComponent(RCPtr<ConsoleComponent>(brick));
    return brick;
  }
  // The kinds of the selection requests among the events since the last call.
  std::vector<int> requests() {
    std::vector<int> kinds;
    for (const Event& e : takeEvents()) {
      // The kind comes from the panel and not from the event, so it is the panel's latest request
      // that is read. Two requests between calls would show up as the same kind twice. Events of
      // other types are taken off the queue and lost.
      if (e.type == EvRequestChangeWiringSelection) kinds.push_back(panel->getDesiredSelection());
    }
    return kinds;
  }

  ComponentTree* tree = nullptr;
  RegionMode* mode = nullptr;
  int timer = 0;
  int lamp = 0;
};

}  // namespace

TEST_F(PanelEvents, PressesAndClicksRequestSelections) {
  EXPECT_FALSE(offer(mouse(EvMouseDownLeft, 100, 100)));
  EXPECT_EQ(requests(), std::vector<int>{WiringPanel::kSelectComponent});
  // A request changes no selection by itself; the tile becomes selected when the request is
  // confirmed. The next press depends on this, since it must find the tile selected.
  confirm();
  takeEvents();
  EXPECT_FALSE(offer(mouse(EvMouseDownLeft, 100, 100))) << "a press on a selected tile keeps the selection";
  EXPECT_TRUE(requests().empty());
  EXPECT_FALSE(offer(mouse(EvMouseClickLeft, 100, 100)));
  EXPECT_EQ(requests(), std::vector<int>{WiringPanel::kSelectComponent});
  offer(mouse(EvMouseDownLeft, 600, 100, Event::kModShift));
  EXPECT_EQ(requests(), std::vector<int>{WiringPanel::kSelectComponent});
  offer(mouse(EvMouseClickLeft, 600, 100, Event::kModShift));
  EXPECT_TRUE(requests().empty()) << "the shift-press already asked";

  // The point (100, 1000) lies below both tiles, which end at y = 250, so the click hits the
  // background.
  offer(mouse(EvMouseClickLeft, 100, 1000));
  EXPECT_EQ(requests(), std::vector<int>{WiringPanel::kClearSelection});
  EXPECT_TRUE(offer(Event(EvStartWiringZoom)));
  EXPECT_TRUE(panel->isZoomMode());
  // The same click that asked to clear the selection now zooms in. From the initial 0.5625 one
  // step already reaches the lower limit of 0.53.
  offer(mouse(EvMouseClickLeft, 100, 1000));
  EXPECT_TRUE(requests().empty());
  EXPECT_FLOAT_EQ(panel->getZoom(), 0.53f);
  offer(mouse(EvMouseClickRight, 100, 1000));
  EXPECT_FLOAT_EQ(panel->getZoom(), 0.53f * WiringPanel::kZoomOutStep);
  EXPECT_TRUE(offer(Event(EvStopWiringZoom)));
  // Outside zoom mode a right click leaves the zoom as it was.
  offer(mouse(EvMouseClickRight, 100, 1000));
  EXPECT_FLOAT_EQ(panel->getZoom(), 0.53f * WiringPanel::kZoomOutStep);
}

TEST_F(PanelEvents, TheDeleteKeysNeedTheFocus) {
  Event key(EvKeyPress);
  // 127 is the Delete key. Without the focus the panel passes it on, so that the key still works
  // for whoever has the focus.
  key.i = 127;
  EXPECT_FALSE(offer(key));
  panel->takeFocus();
  ASSERT_TRUE(panel->hasFocus());
  key.i = 266;
  key.mod = Event::kModNumLock;
  EXPECT_FALSE(offer(key)) << "the keypad period with num lock is a digit key";
  EXPECT_TRUE(requests().empty());
  key.mod = 0;
  EXPECT_TRUE(offer(key));
  EXPECT_EQ(requests(), std::vector<int>{WiringPanel::kDeleteSelection});
}

TEST_F(PanelEvents, APanStepFollowsThePointerAndPutsItBack) {
  qvtest::DummyVideo video;
  ASSERT_TRUE(video.up()) << SDL_GetError();
  SDLMouse::getInstance()->setPosition(0, 0);
  // One zoom below 1 and one above it, to show that the pan is scaled by the zoom.
  for (float zoom : {0.5625f, 1.4f}) {
    panel->setZoom(zoom);
    Event start = mouse(EvMouseDragRightStart, 100, 1000);
    // Replaces the pixel that mouse() worked out, so that the start is a round number. The target
    // stays the one found for the original point.
    start.x = 40;
    start.y = 30;
    EXPECT_TRUE(offer(start));
    EXPECT_EQ(panel->getDragMode(), WiringPanel::kPanning);
    const float before = panel->getOffsetX();
    Event step = start;
    step.type = EvMouseDragRightQueryDrop;
    step.i = EvWiringPanelPan;
    step.x = 50;  // 10 pixels: 100 GUI units
    // Without this the second round would find the system's pointer already at (40, 30) from the
    // first, and the check below would prove nothing.
    SDL_WarpMouse(50, 30);  // where the player's hand took the pointer
    offer(step);
    // The offset is in panel units, so 100 GUI units are 56.25 of them at zoom 0.5625 and 140 at
    // zoom 1.4. Dividing by the zoom gives the distance on the screen.
    EXPECT_NEAR((panel->getOffsetX() - before) / zoom, 100.0f, 1e-2) << "100 GUI units at zoom " << zoom;
    // Since the pointer returns to where the drag began, the next step is measured from the same
    // pixel again.
    EXPECT_EQ(SDLMouse::getInstance()->getAbsoluteX(), 40);
    // The system's pointer goes back with the game's, so the two agree.
    EXPECT_EQ(qvtest::DummyVideo::pointer(), std::make_pair(40, 30));
    EXPECT_EQ(DragHelper::getInstance()->getCurrentDropTarget(), "WiringPanel");
  }
}

TEST_F(PanelEvents, ALogicBrickDropsANewComponentUnderAUniqueName) {
  addBrick("Lamp");
  // The i field says what kind of drag this is, and the s field names the brick that the component
  // is to be copied from.
  Event move = mouse(EvMouseDragLeftQueryDrop, 1000, 500, 0, EvDragComponentTile);
  move.s = "LogicalBrick.Lamp";
  offer(move);
  EXPECT_EQ(panel->getDragMode(), WiringPanel::kDroppingLogic);
  Event drop = move;
  drop.type = EvMouseDragLeftComplete;
  EXPECT_TRUE(offer(drop));
  ASSERT_EQ(state.getComponentCount(), 3);
  const ComponentProxy& added = *state.getProxy(2);
  // One pixel is 10 GUI units at 800 by 600. The conversion to panel units then follows the
  // panel's own view.
  float x = move.x * 10.0f, y = move.y * 10.0f;
  panel->guiToPanel(x, y);
  // The tile is centred under the pointer, so its corner is half a tile of 250 units up and to the
  // left.
  EXPECT_FLOAT_EQ(added.getPanelX(), x - 125);
  EXPECT_FLOAT_EQ(added.getPanelY(), y - 125);
  EXPECT_EQ(added.getName(), "Lamp2") << "Lamp1 is taken";
  const std::vector<Event> events = takeEvents();
  ASSERT_GE(events.size(), 4u);
  const std::vector<int> kinds = types(events);
  // Just the first four events are compared in order; the focus event is checked separately as the
  // last one.
  EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 4),
            (std::vector<int>{EvRequestChangeWiringSelection, EvLogicalComponentAdded, EvGoManagerChangeNotify,
                              EvWiringDropLogicalCompUI}));
  EXPECT_EQ(events.back().type, EvGotFocus) << "then the focus";
  EXPECT_EQ(events[1].s, "Lamp Lamp1") << "the event names the copy as the brick had it";
  EXPECT_TRUE(panel->hasFocus());
  EXPECT_EQ(panel->getDragMode(), WiringPanel::kNoDrag);
}

TEST_F(PanelEvents, ADropWhoseBrickHasGoneIsRefused) {
  Event drop = mouse(EvMouseDragLeftComplete, 1000, 500, 0, EvDragComponentTile);
  drop.s = "LogicalBrick.Vanished";
  mLog.clear();
  // The drop is taken although it is refused. The panel also has to leave its drag mode, or it
  // would go on as if the brick were still held.
  EXPECT_TRUE(offer(drop));
  EXPECT_EQ(mLog.text(), "WiringPanel::handleComponentEvent(): no logic brick named LogicalBrick.Vanished, drop "
                         "ignored.\n");
  EXPECT_EQ(state.getComponentCount(), 2);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(panel->getDragMode(), WiringPanel::kNoDrag);
}

// Without a wiring state there is nowhere to put the component: an internal
// error, and nothing is added or announced.
TEST_F(PanelEvents, ADropWithoutAWiringStateAsserts) {
  // The brick must exist, or the drop would end at the missing brick and not get as far as the
  // wiring state.
  addBrick("Lamp");
  Event drop = mouse(EvMouseDragLeftComplete, 1000, 500, 0, EvDragComponentTile);
  drop.s = "LogicalBrick.Lamp";
  host.state = nullptr;
  qvtest::AssertRecorder asserts;
  EXPECT_TRUE(offer(drop));
  // Restored before the ASSERT below, which may leave the test early.
  host.state = &state;
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "WiringPanel.cpp");
  EXPECT_EQ(asserts.assertions()[0].condition, "ws");
  EXPECT_EQ(state.getComponentCount(), 2);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(panel->getDragMode(), WiringPanel::kNoDrag);
}

TEST_F(PanelEvents, LogicBricksTakeTheirOwnDragEvents) {
  LogCompBrick* brick = addBrick("Lamp");
  EXPECT_EQ(brick->tileColor().getAlpha(), 255);
  brick->setAlpha(0.5f);
  // Half of 255 is 127.5, and the fraction is cut off.
  EXPECT_EQ(brick->tileColor().getAlpha(), 127);
  Event e(EvMouseDownLeft);
  // The target differs from the brick's name in upper and lower case, and the brick still takes
  // the event as its own.
  e.target = "logicalbrick.LAMP";
  // The press highlights the brick but is passed on, while the drag events that follow are taken.
  EXPECT_FALSE(brick->handleComponentEvent(e));
  EXPECT_TRUE(brick->isHighlighted());
  e.type = EvMouseDragLeftStart;
  EXPECT_TRUE(brick->handleComponentEvent(e));
  EXPECT_TRUE(LogCompBrick::hasDragFunctor());
  e.type = EvMouseDragLeftCancel;
  EXPECT_TRUE(brick->handleComponentEvent(e));
  EXPECT_FALSE(LogCompBrick::hasDragFunctor());
  e.type = EvMouseDragLeftComplete;
  // A completion is taken even when no drag functor is left, as here after the cancel.
  EXPECT_TRUE(brick->handleComponentEvent(e));
  e.target = "Other";
  EXPECT_FALSE(brick->handleComponentEvent(e));
}

TEST_F(PanelEvents, TheProxyFinderReadsTheBricks) {
  ProxyFinder& finder = ProxyFinder::getInstance();
  EXPECT_EQ(finder.findProxy("Lamp"), nullptr) << "before the holo boxes are filled";
  EXPECT_EQ(finder.findPhysicalProxy("Lamp"), nullptr);
  LogCompBrick* brick = addBrick("Lamp");
  EXPECT_EQ(finder.findProxy("Lamp"), brick->getLogicalProxy());
  EXPECT_EQ(finder.findProxy("LAMP"), brick->getLogicalProxy()) << "names resolve as the tree resolves them";
  EXPECT_EQ(finder.findLogicalProxy("Lamp"), brick->getLogicalProxy());
  EXPECT_EQ(finder.findPhysicalProxy("Lamp"), nullptr) << "a logic class is no physical one";
  // The vehicle has a Timer tile, but the finder looks at bricks, and there is none for this class
  // yet.
  EXPECT_EQ(finder.findProxy("Timer"), nullptr);
}

TEST_F(PanelEvents, AWiringDocumentLoadedAfterwardsTakesItsCostsFromTheBricks) {
  // Saved before the bricks get their costs, so the costs found after loading cannot have come
  // from the document's own vehicle.
  const Kintrovash::List document = state.toDictionary();
  // This brick hides the fixture's lamp, which is the tile's ID.
  LogCompBrick* lamp = addBrick("Lamp");
  lamp->getLogicalProxy()->setPointCost(7);
  addBrick("Timer")->getLogicalProxy()->setPointCost(3);
  ComponentCatalog* previous = ComponentCatalog::install(&ProxyFinder::getInstance());
  WiringState loaded;
  const bool read = loaded.fromDictionary(document);
  // Put back before the ASSERT, so that a failed read does not leave the finder installed for
  // later tests.
  ComponentCatalog::install(previous);
  ASSERT_TRUE(read);
  ASSERT_EQ(loaded.getComponentCount(), 2);
  const WiringState& view = loaded;
  EXPECT_EQ(view.getProxy(0)->getPointCost(), 3);
  EXPECT_EQ(view.getProxy(1)->getPointCost(), 7);
}

// --- drawing ---

TEST_F(PanelEvents, WiresThenTagsThenTilesAndTheSelectedWireLast) {
  LogicalWire& first = addWire(timer, lamp);
  first.setSelected(true);
  addWire(lamp, timer);
  panel->drawSelf();
  const std::vector<std::string> clips = gl.callsNamed({"glClipPlane"});
  ASSERT_EQ(clips.size(), 4u);
  EXPECT_EQ(gl.count("glEnable"), 4) << "the four planes, once";
  // Two wires (the selected one with its halo), two tags of two strips, then two tiles.
  const std::vector<RecordingGL::Draw>& draws = gl.draws();
  // Three strips for the wires, one of them the halo, and two strips for each of the two tags.
  ASSERT_EQ(draws.size(), 3u + 4u);
  EXPECT_EQ(gl.count("glBegin"), 2) << "the tiles come after every strip";
  const std::vector<std::string> calls = gl.callsNamed({"glDrawArrays", "glBegin"});
  EXPECT_EQ(calls.back().substr(0, 7), "glBegin");
  // The seven strips take the places 0 to 6, so the first tile is call 7.
  EXPECT_EQ(calls[7].substr(0, 7), "glBegin");
  // The first wire is selected: its halo and line come after the other's line.
  const float otherStartX = draws[0].vertices.values[0];
  // Both wires join the same press points in opposite directions, so the x of a strip's first
  // vertex tells which wire it belongs to.
  const float haloStartX = draws[1].vertices.values[0];
  EXPECT_GT(otherStartX, 500.0f) << "the unselected wire starts on the lamp";
  EXPECT_LT(haloStartX, 500.0f) << "the selected wire starts on the timer";
}

TEST_F(PanelEvents, AColourFilterHidesOtherColours) {
  addWire(timer, lamp).setWireColor(2);
  addWire(timer, lamp).setWireColor(5);
  addWire(timer, lamp);
  panel->setWireColor(2);
  panel->drawSelf();
  // The wire of colour 5 drops out together with its tag. Two strips remain for wires and two for
  // each of their tags.
  EXPECT_EQ(gl.draws().size(), 2u + 4u) << "the colour-2 and the uncoloured wire and their tags";
  EXPECT_EQ(gl.count("glBegin"), 2);
}

TEST_F(PanelEvents, MoveOutlinesAreAsWideAsTheZoomSays) {
  tile(timer).setSelected(true);
  Event start = mouse(EvMouseDragLeftStart, 100, 100);
  offer(start);
  // The move ends over the background with the tile selected, which makes this drag a move and
  // gives the feedback something to outline.
  Event move = mouse(EvMouseDragLeftQueryDrop, 100, 1000, 0, EvWiringPanelDrag);
  offer(move);
  for (float zoom : {0.5625f, 1.4f}) {
    gl.clear();
    panel->setZoom(zoom);
    panel->drawMoveFeedback();
    ASSERT_EQ(gl.draws().size(), 1u);
    const std::vector<float>& v = gl.draws()[0].vertices.values;
    // Half the width in pixels at 10 GUI units a pixel, each side of the edge.
    const float width = (v[0] - v[3]) < 0 ? v[3] - v[0] : v[0] - v[3];
    // That is one pixel at 0.5625 and two at 1.4. The order of the two vertices does not matter,
    // since the width is taken as an absolute value.
    EXPECT_NEAR(width, zoom < 1.0f ? 10.0f : 20.0f, 1e-3) << zoom;
  }
}

TEST_F(PanelEvents, WithoutAVehicleThePanelDrawsOnlyItsClipping) {
  host.state = nullptr;
  panel->drawSelf();
  EXPECT_EQ(gl.callsNamed({"glClipPlane"}).size(), 4u);
  EXPECT_TRUE(gl.draws().empty());
  EXPECT_EQ(gl.count("glBegin"), 0);
}

// --- through the real drag helper and component tree ---

namespace {

// Takes nothing; keeps the type of every event it is offered.
class TypeCollector : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    types.push_back(event.type);
    if (event.type == EvDoDisplayConsoleString) said.push_back(event.s);
    // Returning false lets the event travel on to the other handlers, so the collector watches
    // without changing what happens.
    return false;
  }
  std::vector<int> types;
  std::vector<std::string> said;
};

}  // namespace

TEST_F(PanelEvents, APressAndADragFromTileToTileMakeAWire) {
  // Raw mouse events at panel points, delivered with everything they cause.
  auto deliver = [&](int type, float x, float y) {
    Event e = mouse(type, x, y);
    // The target is cleared because finding it is part of what this test covers.
    e.target.clear();
    SDLMouse::getInstance()->setPosition(e.x, e.y);
    EventDispatcher::addEvent(e);
    // Handling an event can queue further ones, so the loop runs until the queue is empty and the
    // next step starts from a settled state.
    while (EventDispatcher::processQueue()) {
    }
  };
  // Taking the helper out first makes sure that it is registered once, whether or not it was there
  // before.
  EventDispatcher::removeHandler(DragHelper::getInstance());
  EventDispatcher::addHandler(DragHelper::getInstance(), EventDispatcher::kPriorityInput);
  TypeCollector seen;
  EventDispatcher::addHandler(&seen, EventDispatcher::kPriorityScreens);
  deliver(EvMouseDownLeft, 100, 100);
  deliver(EvMouseUpLeft, 100, 100);
  ASSERT_EQ(panel->getDesiredSelection(), WiringPanel::kSelectComponent) << "the press asked";
  // The wiring screen would confirm the request, but it does not exist here, so the test does it.
  confirm();
  ASSERT_TRUE(tile(timer).isSelected());
  // This press lands on the tile that is now selected. It leaves the selection alone, and the
  // moves turn it into a drag of that tile.
  deliver(EvMouseDownLeft, 100, 110);
  deliver(EvMouseMove, 300, 110);
  deliver(EvMouseMove, 620, 120);
  deliver(EvMouseUpLeft, 620, 120);
  EventDispatcher::removeHandler(&seen);
  ASSERT_EQ(state.getWireCount(), 1);
  EXPECT_EQ(state.getWire(0).getSourceCompID(), timer);
  EXPECT_EQ(state.getWire(0).getDestCompID(), lamp);
  // The drop is at 620 - 500 = 120 on the lamp. A pixel covers 10 GUI units, or 5.625 panel units
  // at zoom 0.5625, hence the tolerance of 6.
  EXPECT_NEAR(state.getWire(0).getDestX(), 120, 6);
  int made = 0;
  for (int type : seen.types) made += type == EvWiringCompletedNewWireUI ? 1 : 0;
  EXPECT_EQ(made, 1) << "one wire for the two completions the panel hears";
  // The console line says what the wire does, in place of a refusal it
  // may still show.
  EXPECT_EQ(seen.said, std::vector<std::string>{state.getWire(0).getWireDescription()});
  EXPECT_EQ(panel->getDragMode(), WiringPanel::kNoDrag);
}
