#ifndef QV_APP_SHELLBINDINGS_H
#define QV_APP_SHELLBINDINGS_H

#include "system/ShellHost.h"

// The built-ins' view of the shell: HUD message lines on the debug HUD, the
// message logger and the game state's last key hit and room codes. Start-up installs it.
class ShellBindings : public ShellHost {
public:
  // The one instance, installed as the ShellHost.
  static void install();

  HudLine addHudLine(const std::string& text, const Color& color) override;
  void changeHudLine(HudLine line, const std::string& text, const Color& color) override;
  void removeHudLine(HudLine line) override;
  void logMessage(const std::string& line) override;
  int32_t getLastKeyHit() override;
  void setLastKeyHit(int32_t key) override;
  std::string getRoomLetterCode(const std::string& modelName) override;
};

#endif
