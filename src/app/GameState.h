#ifndef QV_APP_GAMESTATE_H
#define QV_APP_GAMESTATE_H

// The program-wide state of the shell: the game mode and the current frame
// drawer, the active, quitting, viewer and verify flags, the sound settings,
// the settings the debug commands, the mouse look and the model viewer
// share, the key-binding map, the room-code table and the sky box. Main
// thread only; nothing is saved, every value starts anew with each run.
#include "event/EventMap.h"
#include "graphics/Structure.h"
#include "world/GameMode.h"

#include <cstdint>
#include <memory>
#include <string>

class FrameDrawer;

namespace GameState {

using GameMode::kInGame;
using GameMode::kInConsole;
// The mode before start-up has built the console.
constexpr int kBeforeStart = 2;

// The drawer each mode gets; the frame drawing installs the function that
// makes them. Without one no drawer is made.
enum class DrawerKind { kGame, kConsole, kViewer };
using FrameDrawerMaker = std::unique_ptr<FrameDrawer> (*)(DrawerKind kind);
void setFrameDrawerMaker(FrameDrawerMaker maker);

int getMode();
// Replaces the frame drawer: game mode switches the mouse to relative
// motion, makes the game drawer and starts the countdown; console mode ends
// relative motion and makes the console drawer; any other value is
// reported, stored, and leaves no drawer.
void setMode(int mode);
// The current drawer, or null.
FrameDrawer* getFrameDrawer();

bool isActive();
void setActive(bool active);
bool isQuitting();
void setQuitting(bool quitting);
bool isViewerMode();
// Turning viewer mode on makes the viewer drawer current; turning it off
// changes nothing else.
void setViewerMode(bool viewer);
bool isVerify();
void setVerify(bool verify);
const std::string& getViewerModelName();
void setViewerModelName(const std::string& name);
int32_t getViewerObjectID();
void setViewerObjectID(int32_t id);
float getViewerSpin();
void addViewerSpin(float delta);

float getCDAudioVolume();
void setCDAudioVolume(float volume);
bool isSoundEnabled();
void setSoundEnabled(bool enabled);
// Makes the sound-effect handler for the sound event map; it registers
// itself with the event dispatcher and lives for the rest of the run.
void createSoundFX(const char* soundMapName);

bool getDrawBoundingBoxes();
void setDrawBoundingBoxes(bool draw);
bool getDrawDebugVectors();
void setDrawDebugVectors(bool draw);

// The setters below marked "checked" report a value that fails their test
// as an assertion and store it all the same.
float getMouseSensitivity();
void setMouseSensitivity(float newSens);  // checked: at least 0
float getMoveSpeedFactor();
void setMoveSpeedFactor(float factor);
bool getNegateMouseY();
void setNegateMouseY(bool negate);
int32_t getLastKeyHit();
void setLastKeyHit(int32_t key);
int32_t getID();
void setID(int32_t newID);  // checked: above 0
int32_t getTrack();
void setTrack(int32_t newTrack);  // checked: at least 0
int32_t getHeight();
void setHeight(int32_t newHeight);  // checked: above 0

// The key-binding map the dispatcher translates events through. The map
// object stays the same for the whole run; setting copies the bindings in.
void setEventMap(const event::EventMap& map);
event::EventMap* getEventMap();

// Room codes, read from kRoomCodeFile on the first lookup (once per run,
// whether or not it loads). A code or model name not in the table is
// reported and comes back as the answer.
extern const char* const kRoomCodeFile;
void loadRoomCodes();
std::string getRoomModelName(const std::string& code);
std::string getRoomLetterCode(const std::string& modelName);

// The sky box: loaded from a model file with clamped texture wrapping; it
// is present only once a load succeeded, and clearing empties it.
void setSkybox(const std::string& modelFile);
void clearSkybox();
bool hasSkybox();
graphics::Structure& getSkybox();

// Back to the values the program starts with (for tests): drawer, flags,
// settings, map, room codes and sky box.
void reset();

}  // namespace GameState

#endif
