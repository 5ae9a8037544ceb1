#ifndef QV_TESTS_GUI_WIDGETTREEFIXTURE_H
#define QV_TESTS_GUI_WIDGETTREEFIXTURE_H

#include "TreeFixture.h"

#include <string>
#include <vector>

namespace qvtest {

// Widgets in an active mouse root, so that the events they queue or
// deliver at once reach them through the tree as in the game.
struct WidgetTreeTest : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    tree->createRoot("Root", true);
    tree->setRootActiveState("Root", true);
    mode = &modeOf("Root", "Main");
    tree->setActiveMode("Main");
    deliverAll();
  }
  template <class T>
  T* add(T* component, const std::string& name, float x, float y, float width, float height) {
    component->setName(name);
    return place(*mode, component, x, y, width, height);
  }
  // Queues the event and delivers everything queued; gives what no
  // handler took.
  static std::vector<Event> send(const Event& event) {
    EventDispatcher::addEvent(event);
    return deliverAll();
  }
  static Event key(int symbol, const std::string& text = std::string(), int mod = 0) {
    Event event(EvKeyPress);
    event.i = symbol;
    event.s = text;
    event.mod = mod;
    return event;
  }
  static std::vector<Event> ofType(const std::vector<Event>& events, int type) {
    std::vector<Event> found;
    for (const Event& event : events) {
      if (event.type == type) found.push_back(event);
    }
    return found;
  }

  RegionMode* mode = nullptr;
};

}  // namespace qvtest

#endif
