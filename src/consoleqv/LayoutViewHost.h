#ifndef QV_CONSOLEQV_LAYOUTVIEWHOST_H
#define QV_CONSOLEQV_LAYOUTVIEWHOST_H

#include "util/HostSlot.h"

#include <string>

class ConsoleComponent;

// What the layout builder asks of the screens: the wiring panel and the
// vehicle preview they drive, and the four picture-in-picture views. The
// screens install theirs at start-up, tests a fake; with none installed the
// built-ins say these components are not available. This base makes
// nothing.
class LayoutViewHost : public util::HostSlot<LayoutViewHost> {
public:
  virtual ~LayoutViewHost();

  // A new component, or null to add nothing.
  virtual ConsoleComponent* createWiringPanel();
  virtual ConsoleComponent* createVehiclePreview(float scaling);
  virtual ConsoleComponent* createVehiclePIP();
  virtual ConsoleComponent* createComponentPIP(const std::string& wiringPanelName);
  virtual ConsoleComponent* createWiringPIP(const std::string& vehiclePreview, float scaling);
  virtual ConsoleComponent* createScenarioPIP();
};

#endif
