#ifndef QV_GUI_TEXTUREDQUAD_H
#define QV_GUI_TEXTUREDQUAD_H

// One quad of the bound texture in the current GUI frame, in the current
// colour: four corners of texture point (u, v) at GUI point (x, y).
namespace gui {

struct QuadCorner {
  float u;
  float v;
  float x;
  float y;
};

void drawTexturedQuad(const QuadCorner (&corners)[4]);

}  // namespace gui

#endif
