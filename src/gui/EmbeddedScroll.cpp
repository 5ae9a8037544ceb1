/*
 * Passes the bar to the counted base; the model must outlive this.
 */
#include "gui/EmbeddedScroll.h"

#include "gui/vcScrollBar.h"

EmbeddedScroll::EmbeddedScroll(vcScrollBar* bar, TextBoxPeer* model, float gap)
    : EmbeddedComponent(bar), mBar(bar), mModel(model), mGap(gap) {}
