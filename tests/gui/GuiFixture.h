#ifndef QV_TESTS_GUI_GUIFIXTURE_H
#define QV_TESTS_GUI_GUIFIXTURE_H

#include "FakeDisplay.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventHandler.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleComponent.h"
#include "support/RecordingGL.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

// Takes nothing; keeps a copy of every event it is offered.
class EventCollector : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    events.push_back(event);
    return false;
  }
  std::vector<Event> events;
};

// A component that records what reaches its own handling and takes events
// when told to.
class ProbeComponent : public ConsoleComponent {
public:
  explicit ProbeComponent(const std::string& name = std::string(), bool focusable = false)
      : mFocusable(focusable) {
    setName(name);
  }
  void drawSelf() override { ++drawn; }
  bool handleComponentEvent(const Event& event) override {
    seen.push_back(event);
    return takes;
  }
  bool acceptsFocus() const override { return mFocusable; }

  int drawn = 0;
  bool takes = false;
  std::vector<Event> seen;

private:
  bool mFocusable;
};

// GUI tests: a recording GL table, an 800 by 600 display without a window,
// the GUI's hooks and the start-up flags entered as start-up does, and a
// fresh font object and event queue.
struct GuiTest : testing::Test {
  void SetUp() override {
    registerDebugFlags();
    ShellEngineHost::install();
    display.setSize(800, 600, 16);
    Alphabet::resetInstance();
    EventDispatcher::reset();
    gl.clear();
  }
  void TearDown() override {
    namedFlags().set("drawFontBG", false);
    Alphabet::resetInstance();
    EventDispatcher::reset();
  }

  // Delivers every queued event to a collector and gives them in order.
  static std::vector<Event> queuedEvents() {
    EventCollector collector;
    EventDispatcher::addHandler(&collector, EventDispatcher::kPriorityScreens);
    while (EventDispatcher::processQueue()) {
    }
    EventDispatcher::removeHandler(&collector);
    return collector.events;
  }

  static std::vector<std::string> typeNames(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const Event& event : events) names.push_back(eventTypeName(event.type));
    return names;
  }

  RecordingGL gl;
  FakeDisplay display;
};

}  // namespace qvtest

#endif
