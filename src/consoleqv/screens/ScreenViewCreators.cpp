/*
 * Supplies layouts with their console views: the wiring panel and vehicle preview come from
 * whichever construction host is current when the view is made, while the picture-in-picture views
 * are allocated here, a new one per call.
 */
#include "consoleqv/screens/ScreenViewCreators.h"

#include "consoleqv/ConsoleConstructionHost.h"
#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPanelView.h"
#include "consoleqv/screens/ComponentPIP.h"
#include "consoleqv/screens/ScenarioPIP.h"
#include "consoleqv/screens/VehiclePIP.h"
#include "consoleqv/screens/WiringPIP.h"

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

// The creators object is static because its address is handed to the layout host and has to stay
// valid after this returns. Calling again passes the same object.
void ScreenViewCreators::install() {
  static ScreenViewCreators creators;
  LayoutViewHost::install(&creators);
}
