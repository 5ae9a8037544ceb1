#include "consoleqv/screens/ScreenViewCreators.h"

#include "consoleqv/ConsoleConstructionHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPanelView.h"
#include "consoleqv/screens/ComponentPIP.h"
#include "consoleqv/screens/ScenarioPIP.h"
#include "consoleqv/screens/VehiclePIP.h"
#include "consoleqv/screens/WiringPIP.h"

namespace screen_view_creators {

void install() {
  GuiLayoutBuilder::Creators& creators = GuiLayoutBuilder::creators();
  creators.wiringPanel = []() -> ConsoleComponent* { return ConsoleConstructionHost::current().createWiringPanel(); };
  creators.vehiclePreview = [](float scaling) -> ConsoleComponent* {
    return ConsoleConstructionHost::current().createVehiclePreview(scaling);
  };
  creators.vehiclePIP = []() -> ConsoleComponent* { return new VehiclePIP; };
  creators.componentPIP = [](const std::string& panelName) -> ConsoleComponent* { return new ComponentPIP(panelName); };
  creators.wiringPIP = [](const std::string& previewName, float scaling) -> ConsoleComponent* {
    return new WiringPIP(previewName, scaling);
  };
  creators.scenarioPIP = []() -> ConsoleComponent* { return new ScenarioPIP; };
}

}  // namespace screen_view_creators
