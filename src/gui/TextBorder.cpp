#include "gui/TextBorder.h"

#include "gui/ConsoleComponent.h"
#include "gui/GuiDrawer.h"

namespace gui {

void drawTextBorder(const ConsoleComponent& box, Color color) {
  if (!box.getDrawBorder()) return;
  GuiDrawer drawer;
  drawer.drawRectangle(-kTextBorderMargin, -kTextBorderMargin, box.getWidth() + kTextBorderMargin,
                       box.getHeight() + kTextBorderMargin, color, false, GuiDrawer::kDefaultLineWidth);
}

}  // namespace gui
