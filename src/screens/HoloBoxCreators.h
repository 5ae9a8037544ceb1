#ifndef QV_SCREENS_HOLOBOXCREATORS_H
#define QV_SCREENS_HOLOBOXCREATORS_H

#include "consoleqv/LayoutHoloBoxHost.h"

#include <string>

// The holo boxes and team slots of the layouts: makes the holo-box kind
// asked for and fills it once it is placed, and asks the match host for a
// slot (null, so nothing is added, until match setup is installed).
class HoloBoxCreators : public LayoutHoloBoxHost {
public:
  ConsoleComponent* createHolobox(LayoutHost::HoloBoxKind kind) override;
  // HoloBox::populate with an empty text; other components are left alone.
  void populateHolobox(ConsoleComponent& component) override;
  ConsoleComponent* createVehicleSlot(const std::string& type, int team, int slot) override;

  // Installs the one instance for the layout builder.
  static void install();
};

#endif
