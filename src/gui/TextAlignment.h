#ifndef QV_GUI_TEXTALIGNMENT_H
#define QV_GUI_TEXTALIGNMENT_H

// Where a line of text of a given size starts in a box, by the alignment
// bits of text buttons and labels: 1 centres across (else 2 right-aligns),
// 4 centres down (else 8 bottom-aligns); no bits put it at the top left.
namespace gui {

constexpr int kAlignCentreX = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignCentreY = 4;
constexpr int kAlignBottom = 8;

// Moves (x, y), the box's top left, to the text's top left.
void alignText(int alignment, float boxWidth, float boxHeight, float textWidth, float textHeight, float& x,
               float& y);

}  // namespace gui

#endif
