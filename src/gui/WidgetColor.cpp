/*
 * Multiplies colour bytes as floats and drops the fraction; no limit at 255 is applied here, so a
 * factor above 1 can exceed a byte.
 */
#include "gui/WidgetColor.h"

#include "gui/GuiMode.h"

namespace gui {

namespace {

unsigned scaledByte(uint8_t byte, float factor) {
  return static_cast<unsigned>(truncateToInt(static_cast<float>(byte) * factor));
}

}  // namespace

Color scaleRgb(Color color, float factor) {
  color.setRed(scaledByte(color.getRed(), factor));
  color.setGreen(scaledByte(color.getGreen(), factor));
  color.setBlue(scaledByte(color.getBlue(), factor));
  return color;
}

Color scaleAlpha(Color color, float factor) {
  color.setAlpha(scaledByte(color.getAlpha(), factor));
  return color;
}

// Half opacity gives 127, since 127.5 loses its fraction.
unsigned opacityByte(float opacity) { return static_cast<unsigned>(truncateToInt(opacity * 255.0f)); }

}  // namespace gui
