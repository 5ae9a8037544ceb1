#ifndef QV_GUI_TEXTBORDER_H
#define QV_GUI_TEXTBORDER_H

// The border of a box of text (an edit field, a text box): drawn a little
// outside the box, since the text's first column and row start at the box's
// corner and a border on the box's edge would run through them.
#include "util/Color.h"

class ConsoleComponent;

namespace gui {

// How far the border stands outside the box, in GUI units: its two-pixel
// line then clears the text, and boxes laid 30 apart keep their borders apart.
constexpr float kTextBorderMargin = 15.0f;

// Draws the border in the component's frame, when it draws one.
void drawTextBorder(const ConsoleComponent& box, Color color);

}  // namespace gui

#endif
