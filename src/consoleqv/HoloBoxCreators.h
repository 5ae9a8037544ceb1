#ifndef QV_CONSOLEQV_HOLOBOXCREATORS_H
#define QV_CONSOLEQV_HOLOBOXCREATORS_H

#include "system/LayoutHost.h"

class ConsoleComponent;

// The holo boxes of the layouts: the builder's creator entries make the
// kind asked for and fill it once it is placed.
namespace holobox_creators {

ConsoleComponent* create(LayoutHost::HoloBoxKind kind);
// HoloBox::populate with an empty text; other components are left alone.
void populate(ConsoleComponent& component);
// Fills both entries of the layout builder.
void install();

}  // namespace holobox_creators

#endif
