#ifndef QV_GUI_EMBEDDEDSCROLL_H
#define QV_GUI_EMBEDDEDSCROLL_H

// A text widget's hold on one of its scroll bars: the bar, the text model
// whose scroll position it shows, and the room left free at the bar's far
// end for the other bar. Each layout places the bar along its edge and
// gives it the model's current scroll fractions.
#include "gui/EmbeddedComponent.h"

class TextBoxPeer;
class vcScrollBar;

class EmbeddedScroll : public EmbeddedComponent {
public:
  EmbeddedScroll(vcScrollBar* bar, TextBoxPeer* model, float gap);
  ~EmbeddedScroll() override = default;

protected:
  vcScrollBar* mBar;
  TextBoxPeer* mModel;
  float mGap;
};

#endif
