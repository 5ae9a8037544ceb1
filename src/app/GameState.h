#ifndef QV_APP_GAMESTATE_H
#define QV_APP_GAMESTATE_H

// Least form of the program-wide shell state: the mode, the active, quitting,
// viewer and verify flags and the sound settings that start-up, the frame
// loop and window activation use. The frame drawers, the event map copy, the
// room codes and the skybox join it with the game flow.
#include "event/EventMap.h"

#include <cstdint>
#include <string>

namespace GameState {

constexpr int kInGame = 0;
constexpr int kInConsole = 1;
constexpr int kBeforeStart = 2;

int getMode();
void setMode(int mode);
bool isActive();
void setActive(bool active);
bool isQuitting();
void setQuitting(bool quitting);
bool isViewerMode();
void setViewerMode(bool viewer);
const std::string& getViewerModelName();
void setViewerModelName(const std::string& name);
int32_t getViewerObjectID();
void setViewerObjectID(int32_t id);
bool isVerify();
void setVerify(bool verify);
bool isSoundEnabled();
void setSoundEnabled(bool enabled);
// The skybox model's file name; empty for none.
const std::string& getSkybox();
void setSkybox(const std::string& model);
// The key-binding map the dispatcher translates events through.
void setEventMap(const event::EventMap& map);
event::EventMap* getEventMap();
float getCDAudioVolume();
void setCDAudioVolume(float volume);

// Back to the values the program starts with (for tests).
void reset();

}  // namespace GameState

#endif
