// Compiled alone: it anchors console commands that register through file-scope objects, which a batch would link into every program that uses any file of it.
#include "screens/ScreenViewCreators.h"

#include "construction/VehiclePreview.h"
#include "screens/component/ComponentPIP.h"
#include "screens/scenario/ScenarioPIP.h"
#include "screens/vehicle/VehiclePIP.h"
#include "screens/wiring/WiringPIP.h"
#include "screens/wiring/WiringPanel.h"

ConsoleComponent* ScreenViewCreators::createWiringPanel() { return new WiringPanel; }

ConsoleComponent* ScreenViewCreators::createVehiclePreview(float scaling) { return new VehiclePreview(scaling); }

ConsoleComponent* ScreenViewCreators::createVehiclePIP() { return new VehiclePIP; }

ConsoleComponent* ScreenViewCreators::createComponentPIP(const std::string& wiringPanelName) {
  return new ComponentPIP(wiringPanelName);
}

ConsoleComponent* ScreenViewCreators::createWiringPIP(const std::string& vehiclePreview, float scaling) {
  return new WiringPIP(vehiclePreview, scaling);
}

ConsoleComponent* ScreenViewCreators::createScenarioPIP() { return new ScenarioPIP; }

// The units of the scenario screen's and the Go button's console commands,
// kept in the program.
void anchorScenarioCommands();
void anchorGoCommands();

void ScreenViewCreators::install() {
  anchorScenarioCommands();
  anchorGoCommands();
  static ScreenViewCreators creators;
  LayoutViewHost::install(&creators);
}
