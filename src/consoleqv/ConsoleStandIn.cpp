#include "consoleqv/ConsoleStandIn.h"

#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "util/RCPtr.h"

namespace {

// The GUI screen's height, in GUI units.
constexpr float kScreenHeight = 6000.0f;

}  // namespace

void ConsoleStandIn::build() {
  ComponentTree* tree = ComponentTree::getInstance();
  if (tree->hasRoot(rootName())) return;
  tree->createRoot(rootName(), true);
  CommandConsole* console = new CommandConsole(kAreaWidth, kAreaHeight, kButtonSize, kButtonSize, kColumns, kRows);
  console->setName(consoleName());
  // The area's bottom strip: the command row; the results fill the rest of
  // the area above it.
  const float areaTop = kScreenHeight - kAreaHeight;
  console->setPosition(math::Position(math::Point(0.0f, 0.0f, areaTop + kAreaHeight - kButtonSize),
                                      math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  console->setSize(kAreaWidth, kButtonSize);
  tree->regionWithName(rootName())->getOrCreateMode(modeName())->addComponent(RCPtr<ConsoleComponent>(console));
  tree->enableModeNotifications();
  tree->setRootActiveState(rootName(), true);
  tree->setActiveMode(modeName());
  tree->setAlpha(1.0f);
}
