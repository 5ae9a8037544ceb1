/*
 * Switches the game between active and inactive, keeping the active flag, the display window and
 * the CD music in step, and starts or closes the input devices. Each switch returns early if the
 * state is already reached or its lock is set.
 */
#include "app/Activation.h"

#include "app/GLDisplayManager.h"
#include "app/GameState.h"
#include "app/InputDevices.h"
#include "sound/CDAudio.h"
#include "util/ErrorLog.h"

namespace {

void logWindow(const char* text) {
  if (ErrorLog::isEnabled('V')) ErrorLog::printString(text);
}

}  // namespace

void Deactivate() {
  logWindow("Deactivate");
  if (!GameState::isActive()) {
    logWindow("Deactivate: already deactivated");
    return;
  }
  GLDisplayManager* display = GLDisplayManager::getInstance();
  if (display->isDeactivateLocked()) {
    logWindow("Deactivate: deactivate locked");
    return;
  }
  // Opens the way for the next Activate(), which leaves this lock set when it returns.
  display->setActivateLocked(false);
  display->setDeactivateLocked(true);
  GameState::setActive(false);
  CDAudio::getInstance()->pause();
  display->deactivateWindow();
  display->setDeactivateLocked(false);
}

void Activate() {
  logWindow("Activate");
  if (GameState::isActive()) {
    logWindow("Activate: already activated");
    return;
  }
  GLDisplayManager* display = GLDisplayManager::getInstance();
  if (display->isActivateLocked()) {
    logWindow("Activate: activate locked");
    return;
  }
  display->setActivateLocked(true);
  display->activateWindow();
  CDAudio::getInstance()->resume();
  // Set last, so the game counts as active only once the window and music are back.
  GameState::setActive(true);
}

void initInputDevices() {
  logWindow("initInputDevices -- initializing mouse and kbd");
  InputDevices::init();
}

void closeInputDevices() {
  logWindow("closeInputDevices -- closing devices");
  InputDevices::close();
}
