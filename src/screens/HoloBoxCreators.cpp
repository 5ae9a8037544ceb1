/*
 * Gives the layout builder newly allocated holo boxes and vehicle slots through one function-local
 * static object, which install registers and which lasts until the program ends.
 */
#include "screens/HoloBoxCreators.h"

#include "match/VehicleSlot.h"
#include "construction/LogicalHoloBox.h"
#include "construction/PhysicalHoloBox.h"
#include "construction/VehicleHoloBox.h"

ConsoleComponent* HoloBoxCreators::createHolobox(LayoutHost::HoloBoxKind kind) {
  switch (kind) {
    case LayoutHost::HoloBoxKind::Physical:
      return new PhysicalHoloBox;
    case LayoutHost::HoloBoxKind::Logical:
      return new LogicalHoloBox;
    case LayoutHost::HoloBoxKind::Vehicle:
      break;
  }
  // The Vehicle case breaks out to this return, so a kind value matching no enumerator also gets a
  // vehicle box.
  return new VehicleHoloBox;
}

void HoloBoxCreators::populateHolobox(ConsoleComponent& component) {
  if (HoloBox* box = dynamic_cast<HoloBox*>(&component)) box->populate(std::string());
}

ConsoleComponent* HoloBoxCreators::createVehicleSlot(const std::string&, int team, int slot) {
  return new VehicleSlot(team, slot);
}

void HoloBoxCreators::install() {
  static HoloBoxCreators creators;
  LayoutHoloBoxHost::install(&creators);
}
