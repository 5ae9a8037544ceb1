/*
 * Shifts a corner by all or half of the space left over, separately for each axis; text larger
 * than the box gives a negative shift.
 */
#include "gui/TextAlignment.h"

namespace gui {

void alignText(int alignment, float boxWidth, float boxHeight, float textWidth, float textHeight, float& x,
               float& y) {
  if (alignment & kAlignCentreX) {
    x += (boxWidth - textWidth) * 0.5f;
  } else if (alignment & kAlignRight) {
    x += boxWidth - textWidth;
  }
  if (alignment & kAlignCentreY) {
    y += (boxHeight - textHeight) * 0.5f;
  } else if (alignment & kAlignBottom) {
    y += boxHeight - textHeight;
  }
}

}  // namespace gui
