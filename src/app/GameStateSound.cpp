/*
 * Answers the sound code's questions from the game state, read afresh at each call.
 */
#include "app/GameStateSound.h"

#include "app/GameState.h"

bool GameStateSound::isSoundEnabled() const { return GameState::isSoundEnabled(); }

float GameStateSound::getMusicVolume() const { return GameState::getCDAudioVolume(); }

void GameStateSound::install() {
  static GameStateSound host;
  SoundShellHost::install(&host);
}
