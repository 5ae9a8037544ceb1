#include "app/GameState.h"

#include "app/FrameDrawer.h"
#include "util/Assert.h"

#include <memory>

namespace GameState {
namespace {

struct State {
  int mode = kBeforeStart;
  bool active = true;
  bool quitting = false;
  bool viewer = false;
  std::string viewerModel;
  int32_t viewerObject = 0;
  bool verify = false;
  bool soundEnabled = false;
  float cdVolume = 0.0f;
  bool skyboxPresent = false;
  std::string skyboxName;
  graphics::Structure skybox;
  event::EventMap eventMap;
  std::unique_ptr<FrameDrawer> drawer;
  bool drawBoundingBoxes = false;
  bool drawDebugVectors = false;
  float mouseSensitivity = 0.0f;
  bool negateMouseY = true;
  float moveSpeedFactor = 1.0f;
  float viewerSpin = 0.0f;
  int32_t lastKeyHit = 0;
};

State& state() {
  static State s;
  return s;
}

FrameDrawerMaker sDrawerMaker = nullptr;

void makeDrawer(DrawerKind kind) { state().drawer = sDrawerMaker != nullptr ? sDrawerMaker(kind) : nullptr; }

}  // namespace

void setFrameDrawerMaker(FrameDrawerMaker maker) { sDrawerMaker = maker; }

int getMode() { return state().mode; }
void setMode(int mode) {
  state().drawer.reset();
  state().mode = mode;
  if (mode == kInGame) {
    makeDrawer(DrawerKind::kGame);
  } else if (mode == kInConsole) {
    makeDrawer(DrawerKind::kConsole);
  }
}
bool isActive() { return state().active; }
void setActive(bool active) { state().active = active; }
bool isQuitting() { return state().quitting; }
void setQuitting(bool quitting) { state().quitting = quitting; }
bool isViewerMode() { return state().viewer; }
void setViewerMode(bool viewer) {
  state().viewer = viewer;
  if (!viewer) return;
  state().drawer.reset();
  makeDrawer(DrawerKind::kViewer);
}
const std::string& getViewerModelName() { return state().viewerModel; }
void setViewerModelName(const std::string& name) { state().viewerModel = name; }
int32_t getViewerObjectID() { return state().viewerObject; }
void setViewerObjectID(int32_t id) { state().viewerObject = id; }
bool isVerify() { return state().verify; }
void setVerify(bool verify) { state().verify = verify; }
bool isSoundEnabled() { return state().soundEnabled; }
void setSoundEnabled(bool enabled) { state().soundEnabled = enabled; }
void setSkybox(const std::string& model) {
  state().skyboxName = model;
  state().skyboxPresent = true;
}
const std::string& getSkyboxName() { return state().skyboxName; }
bool hasSkybox() { return state().skyboxPresent; }
graphics::Structure& getSkybox() { return state().skybox; }
void setEventMap(const event::EventMap& map) { state().eventMap = map; }
event::EventMap* getEventMap() { return &state().eventMap; }
float getCDAudioVolume() { return state().cdVolume; }
void setCDAudioVolume(float volume) { state().cdVolume = volume; }
FrameDrawer* getFrameDrawer() { return state().drawer.get(); }
bool getDrawBoundingBoxes() { return state().drawBoundingBoxes; }
void setDrawBoundingBoxes(bool draw) { state().drawBoundingBoxes = draw; }
bool getDrawDebugVectors() { return state().drawDebugVectors; }
void setDrawDebugVectors(bool draw) { state().drawDebugVectors = draw; }
float getMouseSensitivity() { return state().mouseSensitivity; }
void setMouseSensitivity(float newSens) {
  QV_ASSERT(newSens >= 0);
  state().mouseSensitivity = newSens;
}
bool getNegateMouseY() { return state().negateMouseY; }
void setNegateMouseY(bool negate) { state().negateMouseY = negate; }
float getMoveSpeedFactor() { return state().moveSpeedFactor; }
void setMoveSpeedFactor(float factor) { state().moveSpeedFactor = factor; }
void addViewerSpin(float delta) { state().viewerSpin += delta; }
float getViewerSpin() { return state().viewerSpin; }
int32_t getLastKeyHit() { return state().lastKeyHit; }
void setLastKeyHit(int32_t key) { state().lastKeyHit = key; }
void reset() { state() = State(); }

}  // namespace GameState
