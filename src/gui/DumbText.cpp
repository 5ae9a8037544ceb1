/*
 * Draws a string and a one-pixel outline sized to the component, both following its alpha.
 */
#include "gui/DumbText.h"

#include "gui/Alphabet.h"
#include "gui/GuiDrawer.h"
#include "gui/WidgetColor.h"

DumbText::DumbText(const std::string& text) : mText(text) { setAlpha(1.0f); }

void DumbText::drawSelf() {
  const math::Point& at = getPosition().point();
  Alphabet::getInstance()->drawString(mText, at.x, at.z, Color(0, 255, 0, 255), getAlpha(), Alphabet::kLarge);
  GuiDrawer drawer;
  // The fade travels in the colour's alpha byte, as drawRectangle takes no separate alpha.
  drawer.drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), Color(255, 0, 0, gui::opacityByte(getAlpha())), false,
                       1);
}
