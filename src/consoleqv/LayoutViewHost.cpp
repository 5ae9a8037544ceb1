/*
 * Default answers for the layout builder's view requests: each creator ignores its arguments and
 * returns null, which adds no component. A subclass can therefore override just the views it has
 * and inherit null for the rest.
 */
#include "consoleqv/LayoutViewHost.h"

LayoutViewHost::~LayoutViewHost() = default;

ConsoleComponent* LayoutViewHost::createWiringPanel() { return nullptr; }

ConsoleComponent* LayoutViewHost::createVehiclePreview(float scaling) {
  (void)scaling;
  return nullptr;
}

ConsoleComponent* LayoutViewHost::createVehiclePIP() { return nullptr; }

ConsoleComponent* LayoutViewHost::createComponentPIP(const std::string& wiringPanelName) {
  (void)wiringPanelName;
  return nullptr;
}

ConsoleComponent* LayoutViewHost::createWiringPIP(const std::string& vehiclePreview, float scaling) {
  (void)vehiclePreview;
  (void)scaling;
  return nullptr;
}

ConsoleComponent* LayoutViewHost::createScenarioPIP() { return nullptr; }
