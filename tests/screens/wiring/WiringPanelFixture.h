#ifndef QV_TESTS_SCREENS_WIRING_WIRINGPANELFIXTURE_H
#define QV_TESTS_SCREENS_WIRING_WIRINGPANELFIXTURE_H

#include "FakeDisplay.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "construction/ConstructionMatchHost.h"
#include "screens/wiring/WiringDrawing.h"
#include "screens/wiring/WiringPanel.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "support/RecordingGL.h"
#include "util/SlowableClock.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"
#include "wiring/WiringStateSupport.h"

#include <string>
#include <vector>

namespace qvtest {

// The match setup as construction sees it (the match facts and
// construction's own host): the test's wiring state as the current slot's
// (or none), and the component events filled with the class name.
class PanelMatchHost : public MatchFacts, public ConstructionMatchHost {
public:
  CSSWiringState* getCurrentCSSWS() override { return state; }
  WSMWiringState* getCurrentWSMWS() override { return state; }
  bool isComponentAuthorized(const std::string&, VirtualMachine*) override { return true; }
  void fillComponentEvent(Event& event, const ComponentProxy& component, bool added) override {
    event.type = added ? component.getAddedEventType() : component.getRemovedEventType();
    event.s = component.getClassName() + " " + component.getName();
  }
  WiringState* state = nullptr;
};

// A wiring panel over the whole GUI screen (8000 by 6000 units) over a vehicle of the
// test, with the GUI's hooks, an 800 by 600 display, the recording GL
// table, an event queue of its own and a clock the test sets.
class WiringPanelTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    registerDebugFlags();
    ShellEngineHost::install();
    display.setSize(800, 600, 16);
    Alphabet::resetInstance();
    EventDispatcher::reset();
    host.state = &state;
    mSavedFacts = MatchFacts::install(&host);
    mSavedHost = ConstructionMatchHost::install(&host);
    wiring_drawing::setClock(&clock);
    panel = new WiringPanel;
    panel->setName("WiringPanel");
    panel->setSize(8000.0f, 6000.0f);
    panel->setAlpha(1.0f);
    addLogic("Timer", "period/f/s/1/0/10 count/i/r", "Tick Done");
    addLogic("Lamp", "bright/f/s/0.5/0/1 on/b/c/1/0/1", "");
    addLogic("Gauge", "level/f/r", "Changed");
    state.setValid();
    gl.clear();
  }
  void TearDown() override {
    panel->release();
    wiring_drawing::setClock(nullptr);
    ConstructionMatchHost::install(mSavedHost);
    MatchFacts::install(mSavedFacts);
    Alphabet::resetInstance();
    EventDispatcher::reset();
    WiringStateTest::TearDown();
  }

  // A logic component of the class with its tile's top-left corner there.
  int addTile(const std::string& className, float x, float y) {
    LogicalProxy* proxy = addComponent(state, className);
    proxy->setPanelPosition(x, y);
    return proxy->getID();
  }
  ComponentProxy& tile(int id) { return *state.getProxyByID(id); }
  LogicalWire& addWire(int from, int to) {
    LogicalWire* wire = state.addWire(from, to, LogicalWire::kSet);
    wire->setEndPoints(125, 125, 125, 125);
    return *wire;
  }
  std::vector<int> types(const std::vector<Event>& events) const {
    std::vector<int> result;
    for (const Event& e : events) result.push_back(e.type);
    return result;
  }
  // A mouse event of the type at panel point (x, y), addressed to what
  // lies there.
  Event mouse(int type, float x, float y, int mod = 0, int i = 0) {
    Event e(type);
    // Panel to pixels at 800 by 600: 10 GUI units a pixel.
    e.x = static_cast<int>(((x + panel->getOffsetX()) / panel->getZoom() + panel->getWidth() * 0.5f) / 10.0f);
    e.y = static_cast<int>(((y + panel->getOffsetY()) / panel->getZoom() + panel->getHeight() * 0.5f) / 10.0f);
    e.target = panel->componentAt(e.x * 10.0f, e.y * 10.0f);
    e.mod = mod;
    e.i = i;
    return e;
  }
  bool offer(Event e) { return panel->handleComponentEvent(e); }
  // Confirms a pending request as the wiring screen does.
  void confirm() { panel->confirmSelectionChange(); }

  PanelMatchHost host;
  WiringState state;
  WiringPanel* panel = nullptr;
  RecordingGL gl;
  FakeDisplay display;
  uint32_t ticks = 1000;
  SlowableClock clock{[this] { return ticks; }};

private:
  MatchFacts* mSavedFacts = nullptr;
  ConstructionMatchHost* mSavedHost = nullptr;
};

}  // namespace qvtest

#endif
