#ifndef QV_CONSOLEQV_LAYOUTHOLOBOXHOST_H
#define QV_CONSOLEQV_LAYOUTHOLOBOXHOST_H

#include "system/LayoutHost.h"
#include "util/HostSlot.h"

#include <string>

class ConsoleComponent;

// What the layout builder asks of the holo boxes: the holo box of the kind
// a layout names, its filling once it is placed, and a team slot. The holo
// boxes install theirs at start-up, tests a fake; with none installed the
// built-ins say these components are not available. This base makes
// nothing.
class LayoutHoloBoxHost : public util::HostSlot<LayoutHoloBoxHost> {
public:
  virtual ~LayoutHoloBoxHost();

  // A new component, or null to add nothing.
  virtual ConsoleComponent* createHolobox(LayoutHost::HoloBoxKind kind);
  virtual void populateHolobox(ConsoleComponent& holobox);
  virtual ConsoleComponent* createVehicleSlot(const std::string& type, int team, int slot);
};

#endif
