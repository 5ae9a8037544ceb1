#include "app/GameState.h"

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
  std::string skybox;
  event::EventMap eventMap;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

int getMode() { return state().mode; }
void setMode(int mode) { state().mode = mode; }
bool isActive() { return state().active; }
void setActive(bool active) { state().active = active; }
bool isQuitting() { return state().quitting; }
void setQuitting(bool quitting) { state().quitting = quitting; }
bool isViewerMode() { return state().viewer; }
void setViewerMode(bool viewer) { state().viewer = viewer; }
const std::string& getViewerModelName() { return state().viewerModel; }
void setViewerModelName(const std::string& name) { state().viewerModel = name; }
int32_t getViewerObjectID() { return state().viewerObject; }
void setViewerObjectID(int32_t id) { state().viewerObject = id; }
bool isVerify() { return state().verify; }
void setVerify(bool verify) { state().verify = verify; }
bool isSoundEnabled() { return state().soundEnabled; }
void setSoundEnabled(bool enabled) { state().soundEnabled = enabled; }
const std::string& getSkybox() { return state().skybox; }
void setSkybox(const std::string& model) { state().skybox = model; }
void setEventMap(const event::EventMap& map) { state().eventMap = map; }
event::EventMap* getEventMap() { return &state().eventMap; }
float getCDAudioVolume() { return state().cdVolume; }
void setCDAudioVolume(float volume) { state().cdVolume = volume; }
void reset() { state() = State(); }

}  // namespace GameState
