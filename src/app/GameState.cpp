/*
 * Keeps the program-wide game state in one heap object, reached through free functions. Most of
 * them only read or write a field, but setMode and setViewerMode also replace the frame drawer,
 * which is built by the maker given to setFrameDrawerMaker; that maker has to be set before they
 * are called, or there is no drawer. Room codes are read from their file at the first lookup, and
 * the sky box is loaded under temporary texture settings. reset puts the whole object back to its
 * initial values.
 */
#include "app/GameState.h"

#include "app/Countdown.h"
#include "app/FrameDrawer.h"
#include "app/RoomCodeTable.h"
#include "event/SDLMouse.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "sound/SoundFX.h"
#include "util/ErrorLog.h"

#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
// For a gl.h that does not define it; setSkybox uses the value only when hasClampToEdge says the
// context supports it.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace GameState {

const char* const kRoomCodeFile = "text/RoomCodes.txt";

namespace {

// Where the checked setters report a value that fails their test.
const char* const kSourceName = "GameState";
// Reported as the line of a failed check. They are fixed numbers and do not follow the code when
// it moves.
constexpr int kSetIDLine = 178;
constexpr int kSetModeLine = 253;
constexpr int kSetTrackLine = 306;
constexpr int kSetMouseSensitivityLine = 320;
constexpr int kSetHeightLine = 363;

// The initial values here are also what reset returns to, so a new field needs one that suits a
// fresh start.
struct State {
  int mode = kBeforeStart;
  std::unique_ptr<FrameDrawer> drawer;
  bool active = true;
  bool quitting = false;
  bool viewer = false;
  bool verify = false;
  std::string viewerModel;
  int32_t viewerObject = 0;
  float viewerSpin = 0.0f;
  float cdVolume = 0.0f;
  bool soundEnabled = false;
  bool drawBoundingBoxes = false;
  bool drawDebugVectors = false;
  float mouseSensitivity = 0.0f;
  float moveSpeedFactor = 1.0f;
  bool negateMouseY = true;
  int32_t lastKeyHit = 0;
  int32_t id = 0;
  int32_t track = 0;
  int32_t height = 0;
  event::EventMap eventMap;
  RoomCodeTable roomCodes;
  bool roomCodesLoaded = false;
  graphics::Structure skybox;
  bool skyboxPresent = false;
};

State& state() {
  static State* s = new State;  // never destroyed: drawers and maps outlive static teardown
  return *s;
}

FrameDrawerMaker sDrawerMaker = nullptr;
// Made once and kept for the run; the dispatcher holds it.
SoundFX* sSoundFX = nullptr;

// Without a maker the drawer becomes null, so users of getFrameDrawer have to expect that.
void makeDrawer(DrawerKind kind) {
  state().drawer = sDrawerMaker != nullptr ? sDrawerMaker(kind) : nullptr;
}

// Only reports. When suspend returns, the calling setter goes on and stores the value.
void check(bool passed, int line, const char* condition) {
  if (!passed) ErrorLog::suspend(kSourceName, line, condition);
}

}  // namespace

void setFrameDrawerMaker(FrameDrawerMaker maker) { sDrawerMaker = maker; }

int getMode() { return state().mode; }

void setMode(int mode) {
  // The old drawer is destroyed while the old mode is still set, and before its successor is
  // built, so two drawers never exist together.
  state().drawer.reset();
  state().mode = mode;
  if (mode == kInGame) {
    SDLMouse::getInstance()->setRelativeMode();
    makeDrawer(DrawerKind::kGame);
    // Started last, when the mode and the drawer are already those of the match.
    Countdown::getInstance()->start();
  } else if (mode == kInConsole) {
    SDLMouse::getInstance()->clearRelativeMode();
    makeDrawer(DrawerKind::kConsole);
  } else {
    // By now the unknown mode is stored and the drawer is gone, so getFrameDrawer returns null
    // until a later call makes one.
    check(false, kSetModeLine, "false");
  }
}

// The state keeps ownership. The pointer dies with the next setMode, setViewerMode(true) or reset,
// so it should not be held across them.
FrameDrawer* getFrameDrawer() { return state().drawer.get(); }

bool isActive() { return state().active; }
void setActive(bool active) { state().active = active; }
bool isQuitting() { return state().quitting; }
void setQuitting(bool quitting) { state().quitting = quitting; }
bool isViewerMode() { return state().viewer; }

void setViewerMode(bool viewer) {
  state().viewer = viewer;
  // Switching the viewer off only clears the flag: its drawer stays in place until setMode or
  // reset removes it.
  if (!viewer) return;
  // Needed although makeDrawer assigns a new drawer: the assignment alone would build the new one
  // while the old one still lived.
  state().drawer.reset();
  makeDrawer(DrawerKind::kViewer);
}

bool isVerify() { return state().verify; }
void setVerify(bool verify) { state().verify = verify; }
const std::string& getViewerModelName() { return state().viewerModel; }
void setViewerModelName(const std::string& name) { state().viewerModel = name; }
int32_t getViewerObjectID() { return state().viewerObject; }
void setViewerObjectID(int32_t id) { state().viewerObject = id; }
float getViewerSpin() { return state().viewerSpin; }
void addViewerSpin(float delta) { state().viewerSpin += delta; }

float getCDAudioVolume() { return state().cdVolume; }
void setCDAudioVolume(float volume) { state().cdVolume = volume; }
bool isSoundEnabled() { return state().soundEnabled; }
void setSoundEnabled(bool enabled) { state().soundEnabled = enabled; }

void createSoundFX(const char* soundMapName) {
  // The first call decides the sound map; later calls do nothing, even with another name. The
  // object lies outside State, so reset does not touch it.
  if (sSoundFX != nullptr) return;
  sSoundFX = new SoundFX(soundMapName);
}

bool getDrawBoundingBoxes() { return state().drawBoundingBoxes; }
void setDrawBoundingBoxes(bool draw) { state().drawBoundingBoxes = draw; }
bool getDrawDebugVectors() { return state().drawDebugVectors; }
void setDrawDebugVectors(bool draw) { state().drawDebugVectors = draw; }

float getMouseSensitivity() { return state().mouseSensitivity; }
void setMouseSensitivity(float newSens) {
  // Zero passes. A NaN fails as a negative number does, because comparing it with 0 is false.
  check(newSens >= 0, kSetMouseSensitivityLine, "newSens >= 0");
  state().mouseSensitivity = newSens;
}
float getMoveSpeedFactor() { return state().moveSpeedFactor; }
void setMoveSpeedFactor(float factor) { state().moveSpeedFactor = factor; }
bool getNegateMouseY() { return state().negateMouseY; }
void setNegateMouseY(bool negate) { state().negateMouseY = negate; }
int32_t getLastKeyHit() { return state().lastKeyHit; }
void setLastKeyHit(int32_t key) { state().lastKeyHit = key; }
int32_t getID() { return state().id; }
void setID(int32_t newID) {
  // Stricter than the test in setTrack: 0 is reported here, though it is the value a fresh state
  // starts with.
  check(newID > 0, kSetIDLine, "newID > 0");
  state().id = newID;
}
int32_t getTrack() { return state().track; }
void setTrack(int32_t newTrack) {
  check(newTrack >= 0, kSetTrackLine, "newTrack >= 0");
  state().track = newTrack;
}
int32_t getHeight() { return state().height; }
void setHeight(int32_t newHeight) {
  check(newHeight > 0, kSetHeightLine, "newHeight > 0");
  state().height = newHeight;
}

// Stores a copy, so later changes to the caller's map have no effect here. To change the map in
// use, go through the pointer getEventMap returns.
void setEventMap(const event::EventMap& map) { state().eventMap = map; }
event::EventMap* getEventMap() { return &state().eventMap; }

void loadRoomCodes() {
  // Set first: a load that fails is not tried again this run.
  state().roomCodesLoaded = true;
  state().roomCodes.load(kRoomCodeFile);
}

std::string getRoomModelName(const std::string& code) {
  // reset clears this flag along with the table, so the first lookup after it reads the file
  // again.
  if (!state().roomCodesLoaded) loadRoomCodes();
  return state().roomCodes.getModelName(code);
}

std::string getRoomLetterCode(const std::string& modelName) {
  if (!state().roomCodesLoaded) loadRoomCodes();
  return state().roomCodes.getLetterCode(modelName);
}

void setSkybox(const std::string& modelFile) {
  // The sky's textures load with clamped wrapping, so no seam shows where
  // the faces of the box meet.
  const GLint savedS = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
  const GLint savedT = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T);
  // Clamping to the edge repeats the outermost texels, whereas GL_CLAMP with linear filtering can
  // blend in the border colour and show a line along the faces.
  const GLint clamp = hasClampToEdge() ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
  // The parser is given the live sky box, not a spare one, so the previous sky is not kept when
  // loading fails; clearing it makes sure no partly filled box is drawn.
  if (Parser::load(modelFile, state().skybox, nullptr)) {
    state().skyboxPresent = true;
  } else {
    clearSkybox();
  }
  // Reached after success and failure alike. Without it, textures loaded later for other models
  // would be clamped too.
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, savedS);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, savedT);
}

void clearSkybox() {
  state().skybox = graphics::Structure();
  state().skyboxPresent = false;
}

bool hasSkybox() { return state().skyboxPresent; }
// Returns the structure even when no sky box is set, in which case it is an empty one; hasSkybox
// tells the two apart.
graphics::Structure& getSkybox() { return state().skybox; }

void reset() {
  // The drawer goes first, so its destructor still finds the old state whole if it looks at it.
  state().drawer.reset();
  // Assigns into the same object, so a pointer from getEventMap or a reference from getSkybox
  // stays valid and sees the fresh values. The drawer maker is kept outside State and survives.
  state() = State();
}

}  // namespace GameState
