#ifndef QV_APP_GAMESTATE_H
#define QV_APP_GAMESTATE_H

// Least form of the program-wide shell state: the mode, the active, quitting,
// viewer and verify flags and the sound settings that start-up, the frame
// loop and window activation use. The frame drawers, the event map copy, the
// room codes and the skybox join it with the game flow.
#include "event/EventMap.h"
#include "graphics/Structure.h"

#include <cstdint>
#include <memory>
#include <string>

class FrameDrawer;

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
// The skybox: present once a scenario or the viewer named a model (its
// file name kept; models load with the 3D engine).
void setSkybox(const std::string& model);
const std::string& getSkyboxName();
bool hasSkybox();
graphics::Structure& getSkybox();
// The key-binding map the dispatcher translates events through.
void setEventMap(const event::EventMap& map);
event::EventMap* getEventMap();
float getCDAudioVolume();
void setCDAudioVolume(float volume);

// The drawer each mode gets; the frame drawing installs the function that
// makes them. Without one no drawer is made.
enum class DrawerKind { kGame, kConsole, kViewer };
using FrameDrawerMaker = std::unique_ptr<FrameDrawer> (*)(DrawerKind kind);
void setFrameDrawerMaker(FrameDrawerMaker maker);
// The drawer of the current mode: setMode makes the game or console
// drawer, setViewerMode(true) the viewer drawer; none before a mode is set.
FrameDrawer* getFrameDrawer();
bool getDrawBoundingBoxes();
void setDrawBoundingBoxes(bool draw);
bool getDrawDebugVectors();
void setDrawDebugVectors(bool draw);
// Mouse look: the sensitivity (0 until first read from the settings; a
// negative one is reported and stored), whether vertical motion is negated,
// and the free-look speed factor of the viewer's Shift and Ctrl keys.
float getMouseSensitivity();
void setMouseSensitivity(float newSens);
bool getNegateMouseY();
void setNegateMouseY(bool negate);
float getMoveSpeedFactor();
void setMoveSpeedFactor(float factor);
// The viewer model's turn per frame in degrees.
void addViewerSpin(float delta);
float getViewerSpin();
// The character of the last key press, sign-extended; 0 for none.
int32_t getLastKeyHit();
void setLastKeyHit(int32_t key);

// Back to the values the program starts with (for tests).
void reset();

}  // namespace GameState

#endif
