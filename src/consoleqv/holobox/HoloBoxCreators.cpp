/*
 * Joins the layout builder to the concrete holo boxes and the match host by storing three plain
 * functions, so the builder's entries lead here only after install has run.
 */
#include "consoleqv/holobox/HoloBoxCreators.h"

#include "consoleqv/ConsoleMatchHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "consoleqv/VehicleSlotView.h"
#include "consoleqv/holobox/LogicalHoloBox.h"
#include "consoleqv/holobox/PhysicalHoloBox.h"
#include "consoleqv/holobox/VehicleHoloBox.h"

namespace holobox_creators {

ConsoleComponent* create(LayoutHost::HoloBoxKind kind) {
  switch (kind) {
    case LayoutHost::HoloBoxKind::Physical:
      return new PhysicalHoloBox;
    case LayoutHost::HoloBoxKind::Logical:
      return new LogicalHoloBox;
    // Leaves the switch for the return below it, so that a value outside the enumeration also gets
    // a box.
    case LayoutHost::HoloBoxKind::Vehicle:
      break;
  }
  return new VehicleHoloBox;
}

void populate(ConsoleComponent& component) {
  // The pointer cast gives null for other components.
  if (HoloBox* box = dynamic_cast<HoloBox*>(&component)) box->populate(std::string());
}

ConsoleComponent* createVehicleSlot(const std::string& type, int team, int slot) {
  return ConsoleMatchHost::current().createVehicleSlot(type, team, slot);
}

void install() {
  GuiLayoutBuilder::Creators& creators = GuiLayoutBuilder::creators();
  creators.holobox = create;
  creators.populateHolobox = populate;
  creators.vehicleSlot = createVehicleSlot;
}

}  // namespace holobox_creators
