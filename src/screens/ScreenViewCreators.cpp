#include "screens/ScreenViewCreators.h"

#include "consoleqv/ConsoleConstructionHost.h"
#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPanelView.h"
#include "screens/component/ComponentPIP.h"
#include "screens/scenario/ScenarioPIP.h"
#include "screens/vehicle/VehiclePIP.h"
#include "screens/wiring/WiringPIP.h"

ConsoleComponent* ScreenViewCreators::createWiringPanel() {
  return ConsoleConstructionHost::current().createWiringPanel();
}

ConsoleComponent* ScreenViewCreators::createVehiclePreview(float scaling) {
  return ConsoleConstructionHost::current().createVehiclePreview(scaling);
}

ConsoleComponent* ScreenViewCreators::createVehiclePIP() { return new VehiclePIP; }

ConsoleComponent* ScreenViewCreators::createComponentPIP(const std::string& wiringPanelName) {
  return new ComponentPIP(wiringPanelName);
}

ConsoleComponent* ScreenViewCreators::createWiringPIP(const std::string& vehiclePreview, float scaling) {
  return new WiringPIP(vehiclePreview, scaling);
}

ConsoleComponent* ScreenViewCreators::createScenarioPIP() { return new ScenarioPIP; }

void ScreenViewCreators::install() {
  static ScreenViewCreators creators;
  LayoutViewHost::install(&creators);
}
