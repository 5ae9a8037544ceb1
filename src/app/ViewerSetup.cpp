#include "app/ViewerSetup.h"

#include "app/GameState.h"
#include "assets/PackedFile.h"
#include "graphics/Camera.h"
#include "graphics/LightHandle.h"
#include "graphics/ModelPrimitive.h"
#include "util/Angles.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"
#include "util/PlumtrexException.h"
#include "util/XMsg.h"
#include "world/Visible.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {
const char* const kSetupFile = "text/viewer.setup";
const int kLineBuffer = 256;
// The lights' list of objects in no room, which the viewer's model is.
constexpr int kNoRoom = -1;

// The camera looks from the model's front left, a little from above.
constexpr float kViewAzimuthDegrees = 30.0f;
constexpr float kViewElevationDegrees = 20.0f;
// Room around the model's bounding sphere, as a share of its radius.
constexpr float kFrameMargin = 1.1f;
// What keeps a small model clear of the near clipping plane.
constexpr float kNearRoom = 0.2f;

// The light that goes with the camera. Its colour stands for an intensity
// of 2.5: surfaces turned up to 66 degrees from the camera show their full
// colours, and the tops of models seen from above are not dark.
const Color kLightColor(80, 80, 80);

// Why the viewed model was refused, for the frame drawer to show.
std::string sNotice;

// Made once and kept to the end of the process: the light manager's
// registry is a static of its own, which may go before this would.
LightHandle* sLight = nullptr;

void makeLight() {
  if (sLight != nullptr) return;
  sLight = new LightHandle;
  sLight->setName("viewer light");
  sLight->setType(LightHandle::kPositional);
  sLight->setColor(kLightColor);
  sLight->createRecord();
}

// Puts the world camera where it shows the model, and the far clipping
// plane beyond the model when the model is large.
void aimCamera(Visible& model) {
  model.updateCollisionArea();
  model.updatePrimitives();
  Camera& camera = World::getInstance()->getCamera();
  const math::Position view = viewerCameraFor(model.getPrimitiveBox(), camera.getFovY());
  camera.setPosition(view);
  // The far side of the model lies nearer than twice the distance.
  const float reach = 2.0f * view.forward().length();
  if (camera.getFarClip() < reach) camera.setFarClip(reach);
}

}  // namespace

math::Position viewerCameraFor(const math::Box& box, float fovYDegrees) {
  const math::Point target(0.0f, 0.0f, box.center.z);
  const float offAxis = std::sqrt(box.center.x * box.center.x + box.center.y * box.center.y);
  const float radius = box.computeRadius() + offAxis;
  const float halfView = math::degToRad(std::clamp(fovYDegrees, 1.0f, 179.0f)) * 0.5f;
  const float distance = std::max(kFrameMargin * radius / std::sin(halfView), radius + kNearRoom);
  const float azimuth = math::degToRad(kViewAzimuthDegrees);
  const float elevation = math::degToRad(kViewElevationDegrees);
  const math::Vector outward(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                             std::sin(elevation));
  const math::Point eye(target.x + distance * outward.x, target.y + distance * outward.y,
                        target.z + distance * outward.z);
  return math::Position(eye, math::Vector(eye, target), math::Vector::UP);
}

const std::string& viewerNotice() { return sNotice; }

void placeViewerLight(const math::Position& camera) {
  if (sLight != nullptr) sLight->computeWorldMatrix(math::Matrix4(camera));
}

void readSetupFile(const char* line, size_t length) {
  std::istringstream words(std::string(line, length));
  std::string command;
  if (!(words >> command)) return;
  if (command == "rem") return;
  if (command == "skybox") {
    std::string model;
    words >> model;
    GameState::setSkybox(model);
    return;
  }
  ErrorLog::printWarning("Bogus command '%s' in setup file.\n", command.c_str());
}

bool runSetupFile(const char* fileName) {
  PackedFile file;
  file.open(fileName);
  if (file.eof()) return false;
  char buffer[kLineBuffer];
  while (!file.eof()) {
    if (file.getline(buffer, kLineBuffer) != 1) break;
    readSetupFile(buffer, std::char_traits<char>::length(buffer));
  }
  file.close();
  return true;
}

void BuildViewer() {
  if (!runSetupFile(kSetupFile)) {
    ErrorLog::fatalError("Couldn't open %s.  You must have this to run Quintaver in viewer mode.\n", kSetupFile);
  }
  makeLight();
  sNotice.clear();
  if (GameState::getViewerModelName().empty()) return;
  try {
    Visible* viewer = new Visible;
    const ObjectID id = RegisterVisible(viewer);
    if (id == 0) delete viewer;  // the pool is full: GetVisible reports it
    Visible* model = GetVisible(id);
    const std::string& name = GameState::getViewerModelName();
    const int primitive = model->addModel(name, nullptr, nullptr, nullptr);
    const std::string failure = modelFailureOf(model->getPrimitiveList(), primitive);
    // The viewer goes on with the empty scene and says why it is empty.
    if (!failure.empty()) sNotice = XMsg("VIEWER_MODEL_REFUSED", xarg("name", name), xarg("reason", failure)).str();
    GameState::setViewerObjectID(id);
    // Lit by the lights of no room, the viewer's light among them.
    model->setRoom(kNoRoom);
    aimCamera(*model);
  } catch (const ObjectIDException&) {
    ErrorLog::printError("BuildViewer: ObjectIDException encountered, viewer model not loaded correctly.\n");
  }
  placeViewerLight(World::getInstance()->getCamera());
}
