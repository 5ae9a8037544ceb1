#ifndef QV_TESTS_GUI_TREEFIXTURE_H
#define QV_TESTS_GUI_TREEFIXTURE_H

#include "GuiFixture.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

namespace qvtest {

// Every drawSelf of the components below, in order, by name.
inline std::vector<std::string>& drawOrder() {
  static std::vector<std::string> order;
  return order;
}

// A probe that notes its drawing in drawOrder.
class OrderedProbe : public ProbeComponent {
public:
  using ProbeComponent::ProbeComponent;
  void drawSelf() override {
    ProbeComponent::drawSelf();
    drawOrder().push_back(getName());
  }
};

// A fresh component tree (registered with the fresh dispatcher) and drag
// helper on top of the GUI test's state. The window is 800 by 600 pixels,
// so a GUI unit is a tenth of a pixel.
struct TreeTest : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    DragHelper::getInstance();  // made before the dispatcher starts over
    DragHelper::getInstance()->reset();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    drawOrder().clear();
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    DragHelper::getInstance()->reset();
    GuiTest::TearDown();
  }

  // The probe, in the given mode of the root's region (made when missing),
  // at a GUI box, opaque.
  template <class T = OrderedProbe>
  static T* place(RegionMode& mode, T* component, float x, float y, float width, float height) {
    component->setPosition(math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    component->setSize(width, height);
    component->setAlpha(1.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(component));
    return component;
  }
  RegionMode& modeOf(const std::string& root, const std::string& mode) {
    return *tree->regionWithName(root)->getOrCreateMode(mode);
  }
  // Offers the events queued so far to the tree's dispatcher until none is
  // left, and gives those no handler took.
  static std::vector<Event> deliverAll() { return queuedEvents(); }
  // The queued events without delivering them to the tree.
  std::vector<Event> queuedOnly() {
    EventDispatcher::removeHandler(tree);
    std::vector<Event> events = queuedEvents();
    EventDispatcher::addHandler(tree, EventDispatcher::kPriorityScreens);
    return events;
  }
  static Event mouse(int32_t type, int x, int y) {
    Event event(type);
    event.x = x;
    event.y = y;
    return event;
  }

  ComponentTree* tree = nullptr;
};

}  // namespace qvtest

#endif
