#ifndef QV_GUI_EMBEDDEDVSCROLL_H
#define QV_GUI_EMBEDDEDVSCROLL_H

#include "gui/EmbeddedScroll.h"

// The vertical bar down the owner's right edge, short of the corner the
// horizontal bar needs.
class EmbeddedVScroll : public EmbeddedScroll {
public:
  using EmbeddedScroll::EmbeddedScroll;
  void place(CompositeComponent& owner) override;

  // The bar's fine step for a text of that many rows: one row, and the
  // whole range when there are none.
  static float rowStep(int rowCount);
};

#endif
