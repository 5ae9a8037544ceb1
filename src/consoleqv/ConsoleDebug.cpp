// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "consoleqv/ConsoleDebug.h"

#include "consoleqv/ToggleConsoleHierarchy.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "util/Color.h"

namespace {

// Palette entries of the tree's text.
constexpr int kCurrentModeColor = 8;
constexpr int kOtherModeColor = 11;
constexpr int kComponentColor = 15;
constexpr int kFontSize = 1;
// Six columns across the GUI's width; rows a float step above 100 units.
constexpr float kColumnWidth = 8000.0f / 6.0f;
constexpr float kRowHeight = 100.00001f;
// A mode's components stand this far right of its name, in columns.
constexpr float kComponentIndent = 0.2f;

bool sConsoleDebug = false;
float sHierarchyAlpha = 0.0f;

// Both commands live with the drawing the console always links.
ConsoleDebug sConsoleDebugCommand;
ToggleConsoleHierarchy sToggleConsoleHierarchy;

}  // namespace

ConsoleDebug::ConsoleDebug() : ConsoleCommand("toggleconsoledebug") {}

std::string ConsoleDebug::executeArgs(const Words& words) {
  if (words.size() != 1) return getUsage();
  setConsoleDebug(!getConsoleDebug());
  return "Toggled console debug info.\n";
}

std::string ConsoleDebug::getUsage() { return "ToggleConsoleDebug - toggles drawing of various console mode info.\n"; }

void setConsoleDebug(bool on) { sConsoleDebug = on; }
bool getConsoleDebug() { return sConsoleDebug; }
void setHierarchyAlpha(float alpha) { sHierarchyAlpha = alpha; }

float hierarchyColumnX(float column) { return column * kColumnWidth; }
float hierarchyRowY(int row) { return static_cast<float>(row) * kRowHeight; }

void drawConsoleHierarchy() {
  if (!sConsoleDebug) return;
  RCPtr<ScreenRegion> root = ComponentTree::getInstance()->currentRootRegion();
  if (root) drawRegionHierarchy(*root, 0, 0.0f);
}

int drawRegionHierarchy(const ScreenRegion& region, int row, float column) {
  const ScreenRegion::Modes& modes = region.getModes();
  for (size_t i = 0; i < modes.size(); ++i) {
    row = drawModeHierarchy(*modes[i], row, column, static_cast<int>(i) == region.getMode());
  }
  return row;
}

int drawModeHierarchy(const RegionMode& mode, int row, float column, bool isCurrent) {
  Alphabet* font = Alphabet::getInstance();
  const int first = row;
  font->drawString(mode.getName(), hierarchyColumnX(column), hierarchyRowY(row),
                   Color(isCurrent ? kCurrentModeColor : kOtherModeColor), sHierarchyAlpha, kFontSize);
  ++row;
  for (const RCPtr<ConsoleComponent>& component : mode.getComponents()) {
    font->drawString(component->getName(), hierarchyColumnX(column + kComponentIndent), hierarchyRowY(row),
                     Color(kComponentColor), sHierarchyAlpha, kFontSize);
    ++row;
  }
  if (RCPtr<ScreenRegion> nested = mode.getSubRegion()) {
    const int nestedRow = drawRegionHierarchy(*nested, first, column + 1.0f);
    if (nestedRow > row) row = nestedRow;
  }
  return row;
}
