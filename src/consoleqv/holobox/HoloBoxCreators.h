#ifndef QV_CONSOLEQV_HOLOBOX_HOLOBOXCREATORS_H
#define QV_CONSOLEQV_HOLOBOX_HOLOBOXCREATORS_H

#include "system/LayoutHost.h"

#include <string>

class ConsoleComponent;

// The holo boxes and team slots of the layouts: the builder's creator
// entries make the holo-box kind asked for and fill it once it is placed,
// and ask the match host for a slot (null, so nothing is added, until match
// setup is installed).
namespace holobox_creators {

ConsoleComponent* create(LayoutHost::HoloBoxKind kind);
// HoloBox::populate with an empty text; other components are left alone.
void populate(ConsoleComponent& component);
ConsoleComponent* createVehicleSlot(const std::string& type, int team, int slot);
// Fills the three entries of the layout builder.
void install();

}  // namespace holobox_creators

#endif
