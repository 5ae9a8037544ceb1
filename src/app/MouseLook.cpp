/*
 * Moves the world's camera by the mouse's motion and buttons. applyMouseSettings gathers a sample
 * when free look is allowed, and applyMouseLook applies it in game or viewer mode, using the
 * sensitivity, inversion and speed factor held in the game state.
 */
#include "app/MouseLook.h"

#include "app/GameState.h"
#include "event/SDLMouse.h"
#include "graphics/Camera.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"
#include "world/World.h"

namespace {
const char kFreeLookFlag[] = "allowFreeLook";
const char kSensitivityKey[] = "user/rodevedod/world/mouse";
const char kInvertKey[] = "user/rodevedod/world/invertmouse";
constexpr float kDefaultSensitivity = 0.005f;
constexpr float kFreeLookSpeed = 4.0f;

bool isLookMode() { return GameState::getMode() == GameState::kInGame || GameState::isViewerMode(); }

void readSettingsOnFirstUse() {
  // Zero marks the sensitivity as not yet read; once another value is stored, the registry is not
  // consulted again.
  if (GameState::getMouseSensitivity() != 0.0f) return;
  util::RegEntry& sensitivity = util::RegistryMap::lookup(kSensitivityKey);
  GameState::setMouseSensitivity(sensitivity.exists() ? sensitivity.getFloat() : kDefaultSensitivity);
  if (util::RegistryMap::lookup(kInvertKey).exists()) GameState::setNegateMouseY(false);
}

}  // namespace

void applyMouseLook(const MouseSample& mouse, float frameTime) {
  if (!isLookMode()) return;
  readSettingsOnFirstUse();
  const float sensitivity = GameState::getMouseSensitivity();
  const float dx = static_cast<float>(mouse.dx);
  float dy = static_cast<float>(mouse.dy);
  if (GameState::getNegateMouseY()) dy = -dy;
  Camera* camera = &World::getInstance()->getCamera();
  // Both buttons slide the camera without turning it, in relative mode or not: at sensitivity
  // 0.005 a motion of 20 moves it 0.1. Returning here leaves at most one button for the steps
  // below.
  if (mouse.left && mouse.right) {
    camera->moveRight(sensitivity * dx);
    camera->moveUp(sensitivity * dy);
    return;
  }
  if (!mouse.relative) return;
  camera->pitchUp(sensitivity * dy);
  camera->rotate(-(sensitivity * dx), 0.0f);
  // Scaling by the frame time keeps the speed independent of the frame rate: factor 5 over 0.02
  // gives 5 * 4 * 0.02 = 0.4.
  const float distance = GameState::getMoveSpeedFactor() * kFreeLookSpeed * frameTime;
  if (mouse.left) camera->moveForward(distance);
  if (mouse.right) camera->moveBackward(distance);
}

void applyMouseSettings() {
  if (!namedFlags().get(kFreeLookFlag)) return;
  const SDLMouse* mouse = SDLMouse::getInstance();
  MouseSample sample;
  sample.dx = mouse->getX();
  sample.dy = mouse->getY();
  sample.left = mouse->isLeftButtonDown();
  sample.right = mouse->isRightButtonDown();
  sample.relative = mouse->isRelativeMode();
  applyMouseLook(sample, SlowableClock::getInstance()->getGraphicsDeltaT());
}
