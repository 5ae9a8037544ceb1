#include "app/ShellBindings.h"

#include "app/DebugHud.h"
#include "app/DebugHudFunctor.h"
#include "app/GameState.h"
#include "app/MessageLogger.h"

namespace {

DebugHud::ItemID itemOf(ShellHost::HudLine line) { return reinterpret_cast<DebugHud::ItemID>(line); }

}  // namespace

void ShellBindings::install() {
  static ShellBindings bindings;
  ShellHost::install(&bindings);
}

ShellHost::HudLine ShellBindings::addHudLine(const std::string& text, const Color& color) {
  // A scenario's message is for the player: shown without the debug HUD.
  DebugHud::ItemID item =
      DebugHud::getInstance()->addAutoItem(HudStringFunctor(text, color), color, DebugHud::Showing::kAlways);
  return reinterpret_cast<HudLine>(item);
}

void ShellBindings::changeHudLine(HudLine line, const std::string& text, const Color& color) {
  // Only a line the HUD still shows is reached; its functor is the one
  // made in addHudLine.
  if (DebugHud::getInstance()->findItem(itemOf(line)) == nullptr) return;
  auto* functor = static_cast<HudStringFunctor*>(itemOf(line));
  functor->setText(text);
  functor->setColor(color);
}

void ShellBindings::removeHudLine(HudLine line) { DebugHud::getInstance()->removeItem(itemOf(line)); }

void ShellBindings::logMessage(const std::string& line) { MessageLogger::getInstance()->log(line); }

int32_t ShellBindings::getLastKeyHit() { return GameState::getLastKeyHit(); }

void ShellBindings::setLastKeyHit(int32_t key) { GameState::setLastKeyHit(key); }

std::string ShellBindings::getRoomLetterCode(const std::string& modelName) {
  return GameState::getRoomLetterCode(modelName);
}
