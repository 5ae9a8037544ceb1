#ifndef QV_CONSTRUCTION_VEHICLEHOLOBOX_H
#define QV_CONSTRUCTION_VEHICLEHOLOBOX_H

#include "consoleqv/holobox/HoloBox.h"

#include <string>

// The vehicle bin: the row "Chassis" with the hover and the wheeled
// chassis, then the logged-in user's compiled vehicles by category. It is
// empty until a login fills it, and follows vehicles being compiled,
// deleted and renamed; the chassis row never loses a brick.
class VehicleHoloBox : public HoloBox {
public:
  // The name the console's layout gives the vehicle screen's box.
  static constexpr const char* kLayoutName = "vehicleHB";
  static constexpr const char* kChassisRow = "Chassis";
  static constexpr const char* kHoverChassis = "Vehicles/HoverL.vmf";
  static constexpr const char* kWheelChassis = "Vehicles/WheelM.vmf";
  static constexpr int kManyRows = 10;

  VehicleHoloBox() = default;
  ~VehicleHoloBox() override = default;

  bool populate(std::string ignored) override;
  bool handleComponentEvent(const Event& event) override;
  // Refills the box for the user; false (only the chassis row made, the
  // displayed rows left) for an empty name.
  bool populateVehicles(const std::string& userName);
  // Removes the displayed brick and moves the selection to its neighbour.
  void removeBrickAt(int column, int row);
  // The class at the path was compiled: its brick reloads, or a new one
  // joins the row its class names. The vehicle screen hands the notice on
  // whatever screen is up, so the box does not take it from the tree.
  void vehicleCompiled(const std::string& path);
};

#endif
