#ifndef QV_WORLD_WORLDHOST_H
#define QV_WORLD_WORLDHOST_H

#include "util/HostSlot.h"
#include "world/GameMode.h"

#include <string>

// What the world asks of the shell above it: the rooms' models and the sky
// box, the viewer and game modes, the start countdown, the message log and
// the shell's layouts (effects and ICE values come from the script
// bindings' WorldScriptHost, sounds from WorldSoundHost, the match's facts
// from MatchFacts). Start-up installs the game's host, tests a recording
// one. Without a host the requests are dropped.
class WorldHost : public util::HostSlot<WorldHost> {
public:
  virtual ~WorldHost();

  // The model file of a room code; an unknown code comes back unchanged
  // (also from this base).
  virtual std::string getRoomModelName(const std::string& code) { return code; }
  // Loads the named sky-box model; clearSkybox leaves an empty sky box.
  virtual void setSkybox(const std::string& model) { (void)model; }
  virtual void clearSkybox() {}
  // Whether the game shows the model viewer instead of a scenario.
  virtual bool isViewerMode() { return false; }
  // The game mode (GameMode's kInGame or kInConsole); this base keeps it.
  virtual int getMode() { return mMode; }
  virtual void setMode(int mode) { mMode = mode; }
  // The start countdown of a run.
  virtual bool isCountdownCounting() { return false; }
  virtual void pauseCountdown() {}
  // A scenario chosen by its path ("loadscenario"): the shell makes it the
  // scenario of its scenario screen, selecting it in the world, and gives
  // its category (empty when its descriptor names none). False when the
  // shell has no such screen (this base) or the scenario's class does not
  // load; the world then selects it alone.
  virtual bool chooseScenario(const std::string& path, std::string& category) {
    (void)path;
    (void)category;
    return false;
  }
  // A line of the player's message log.
  virtual void logMessage(const std::string& line) { (void)line; }
  virtual void setLayoutRootActive(const std::string& root, bool active) {
    (void)root;
    (void)active;
  }
  // Empties a text component of the layout at once, whether the layout is
  // shown or not (an event would reach only the layout on top).
  virtual void clearLayoutText(const std::string& root, const std::string& component) {
    (void)root;
    (void)component;
  }

private:
  int mMode = GameMode::kInConsole;
};

#endif
