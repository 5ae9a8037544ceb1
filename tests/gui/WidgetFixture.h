#ifndef QV_TESTS_GUI_WIDGETFIXTURE_H
#define QV_TESTS_GUI_WIDGETFIXTURE_H

#include "GuiFixture.h"
#include "gui/Alphabet.h"
#include "gui/TextComponent.h"

#include <string>
#include <vector>

namespace qvtest {

// Widget tests: the GUI test's state and a collector that sees every event
// delivered at once, in the order of delivery, besides the queued ones.
struct WidgetTest : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    EventDispatcher::addHandler(&delivered, EventDispatcher::kPriorityScreens);
  }
  void TearDown() override {
    EventDispatcher::removeHandler(&delivered);
    GuiTest::TearDown();
  }

  // The events queued so far, without the collector of delivered ones.
  std::vector<Event> queued() {
    EventDispatcher::removeHandler(&delivered);
    std::vector<Event> events = queuedEvents();
    EventDispatcher::addHandler(&delivered, EventDispatcher::kPriorityScreens);
    return events;
  }
  std::vector<std::string> queuedNames() { return typeNames(queued()); }

  static Event key(int symbol, const std::string& text = std::string(), int mod = 0) {
    Event event(EvKeyPress);
    event.i = symbol;
    event.s = text;
    event.mod = mod;
    return event;
  }
  static Event textEvent(int type, int i, const std::string& s, int x = 0, int y = 0) {
    return Event(type, std::string(), std::string(), x, y, 0, i, 0.0f, s);
  }
  // The window pixel in the middle of a character cell of a component at
  // the origin (a GUI unit is a tenth of a pixel at 800 by 600).
  static Event mouseAtCell(int type, const TextComponent& component, int row, int col, int mod = 0) {
    const Alphabet* text = Alphabet::getInstance();
    Event event(type);
    event.x = static_cast<int>((static_cast<float>(col) + 0.5f) * text->advance(component.getFontSize()) / 10.0f);
    event.y = static_cast<int>((static_cast<float>(row) + 0.5f) * text->cellHeight(component.getFontSize()) / 10.0f);
    event.mod = mod;
    return event;
  }

  EventCollector delivered;
};

}  // namespace qvtest

#endif
