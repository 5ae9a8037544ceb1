/*
 * Connects the layout builder's wiring panel and vehicle preview entries to the construction host.
 * Each entry asks for the current host when it is called, so a host installed after this still
 * takes effect.
 */
#include "consoleqv/ScreenViewCreators.h"

#include "consoleqv/ConsoleConstructionHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPanelView.h"

namespace screen_view_creators {

void install() {
  GuiLayoutBuilder::Creators& creators = GuiLayoutBuilder::creators();
  creators.wiringPanel = []() -> ConsoleComponent* { return ConsoleConstructionHost::current().createWiringPanel(); };
  creators.vehiclePreview = [](float scaling) -> ConsoleComponent* {
    return ConsoleConstructionHost::current().createVehiclePreview(scaling);
  };
}

}  // namespace screen_view_creators
