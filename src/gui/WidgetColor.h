#ifndef QV_GUI_WIDGETCOLOR_H
#define QV_GUI_WIDGETCOLOR_H

// The colour arithmetic the widgets share: dimming, opacity and the bytes
// products are truncated to.
#include "util/Color.h"

namespace gui {

// Red, green and blue times the factor, truncated; alpha kept.
Color scaleRgb(Color color, float factor);
// Alpha times the factor, truncated.
Color scaleAlpha(Color color, float factor);
// An opacity (0 to 1) as an alpha byte: times 255, truncated.
unsigned opacityByte(float opacity);

}  // namespace gui

#endif
