#ifndef QV_SYSTEM_SHELLHOST_H
#define QV_SYSTEM_SHELLHOST_H

#include "util/Color.h"
#include "util/HostSlot.h"

#include <cstdint>
#include <string>

// What the built-ins need of the application shell: lines of the debug
// HUD, the message logger, the last key hit and the room codes. Start-up installs the one
// made from the real shell; tests install a recording fake. With none
// installed the HUD refuses new lines, messages go nowhere and the last key
// is kept here.
class ShellHost : public util::HostSlot<ShellHost> {
public:
  // A shown HUD line as the shell knows it; 0 is no line.
  using HudLine = intptr_t;

  virtual ~ShellHost();

  // A new line in the first free slot, shown to the player whether or not
  // the debug HUD is on; 0 when every slot is taken.
  virtual HudLine addHudLine(const std::string& text, const Color& color) = 0;
  virtual void changeHudLine(HudLine line, const std::string& text, const Color& color) = 0;
  virtual void removeHudLine(HudLine line) = 0;
  // One line of the message logger.
  virtual void logMessage(const std::string& line) = 0;
  virtual int32_t getLastKeyHit() = 0;
  virtual void setLastKeyHit(int32_t key) = 0;
  // The two-letter code of a room model; a model the shell's table lacks
  // comes back unchanged (also from this base).
  virtual std::string getRoomLetterCode(const std::string& modelName) { return modelName; }

};

#endif
