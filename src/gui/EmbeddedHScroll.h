#ifndef QV_GUI_EMBEDDEDHSCROLL_H
#define QV_GUI_EMBEDDEDHSCROLL_H

#include "gui/EmbeddedScroll.h"

// The horizontal bar along the owner's bottom edge, short of the corner
// the vertical bar needs.
class EmbeddedHScroll : public EmbeddedScroll {
public:
  using EmbeddedScroll::EmbeddedScroll;
  void place(CompositeComponent& owner) override;
};

#endif
