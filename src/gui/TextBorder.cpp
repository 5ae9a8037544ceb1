#include "gui/TextBorder.h"

#include "gui/ConsoleComponent.h"
#include "gui/GuiDrawer.h"
#include "gui/EngineAccess.h"

#include <algorithm>

namespace gui {

namespace {

// A border line's distance from the window's edge, in GUI units, so that
// all of its two pixels show.
constexpr float kWindowEdge = 10.0f;

}  // namespace

void drawTextBorder(const ConsoleComponent& box, Color color) {
  if (!box.getDrawBorder()) return;
  // The window's corners in the box's frame: a box along the window's edge
  // (the command line) keeps its border on that side inside the window.
  float left = 0.0f;
  float top = 0.0f;
  float right = static_cast<float>(windowWidth());
  float bottom = static_cast<float>(windowHeight());
  box.screenToLocal(left, top);
  box.screenToLocal(right, bottom);
  const float x0 = std::max(-kTextBorderMargin, std::min(0.0f, left + kWindowEdge));
  const float y0 = std::max(-kTextBorderMargin, std::min(0.0f, top + kWindowEdge));
  const float x1 = std::min(box.getWidth() + kTextBorderMargin, std::max(box.getWidth(), right - kWindowEdge));
  const float y1 = std::min(box.getHeight() + kTextBorderMargin, std::max(box.getHeight(), bottom - kWindowEdge));
  GuiDrawer drawer;
  drawer.drawRectangle(x0, y0, x1, y1, color, false, GuiDrawer::kDefaultLineWidth);
}

}  // namespace gui
