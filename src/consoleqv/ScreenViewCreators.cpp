#include "consoleqv/ScreenViewCreators.h"

#include "consoleqv/ComponentPIP.h"
#include "consoleqv/ConsoleConstructionHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "consoleqv/ScenarioPIP.h"
#include "consoleqv/VehiclePIP.h"
#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPIP.h"
#include "consoleqv/WiringPanelView.h"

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
