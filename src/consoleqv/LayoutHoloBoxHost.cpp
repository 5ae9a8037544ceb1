/*
 * Default answers for the layout builder's holo box requests: both creators return null and
 * filling does nothing, so a subclass overrides what it supplies.
 */
#include "consoleqv/LayoutHoloBoxHost.h"

LayoutHoloBoxHost::~LayoutHoloBoxHost() = default;

ConsoleComponent* LayoutHoloBoxHost::createHolobox(LayoutHost::HoloBoxKind kind) {
  (void)kind;
  return nullptr;
}

void LayoutHoloBoxHost::populateHolobox(ConsoleComponent& holobox) { (void)holobox; }

ConsoleComponent* LayoutHoloBoxHost::createVehicleSlot(const std::string& type, int team, int slot) {
  (void)type;
  (void)team;
  (void)slot;
  return nullptr;
}
