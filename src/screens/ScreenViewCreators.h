#ifndef QV_SCREENS_SCREENVIEWCREATORS_H
#define QV_SCREENS_SCREENVIEWCREATORS_H

#include "consoleqv/LayoutViewHost.h"

#include <string>

// The screens' views the layouts place: the wiring panel and the vehicle
// preview (made by the construction host, or the console's stand-ins) and
// the four picture-in-picture views.
class ScreenViewCreators : public LayoutViewHost {
public:
  ConsoleComponent* createWiringPanel() override;
  ConsoleComponent* createVehiclePreview(float scaling) override;
  ConsoleComponent* createVehiclePIP() override;
  ConsoleComponent* createComponentPIP(const std::string& wiringPanelName) override;
  ConsoleComponent* createWiringPIP(const std::string& vehiclePreview, float scaling) override;
  ConsoleComponent* createScenarioPIP() override;

  // Installs the one instance for the layout builder (start-up does; tests
  // that run layouts do too).
  static void install();
};

#endif
