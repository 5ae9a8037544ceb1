#include "consoleqv/ConsoleModel.h"

#include "graphics/Camera.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/Matrix4.h"
#include "util/Point.h"
#include "util/Position.h"
#include "world/World.h"

namespace {
// The lights of the model file light only the model.
constexpr int kModelLightRoom = -1;
}  // namespace

ConsoleModel* ConsoleModel::getInstance() {
  static ConsoleModel* sModel = nullptr;
  if (sModel == nullptr) {
    sModel = new ConsoleModel;
    sModel->load();
  }
  return sModel;
}

ConsoleModel::ConsoleModel() = default;
ConsoleModel::~ConsoleModel() = default;

void ConsoleModel::load() {
  mGeometry = std::make_unique<graphics::Structure>();
  // The model's own lights stay in its room (-1) wherever an arena puts
  // rooms: they light the model and nothing of the world.
  LightManager::setForcedRoom(true, kModelLightRoom);
  mLoaded = Parser::load(kModelFile, *mGeometry, nullptr);
  LightManager::setForcedRoom(false, kModelLightRoom);
  if (!mLoaded) return;
  mGeometry->activateAnimations("");
  // The console moves while the simulation is paused.
  mGeometry->setUpdateWhilePaused();
}

void ConsoleModel::draw() {
  if (!mLoaded) return;
  graphics::GLCalls& gl = graphics::glCalls();
  setMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  Camera view = World::getInstance()->getCamera();
  view.setFovY(kFovY);
  view.applyPerspective();
  // Placed in view coordinates: x to the right, y up, looking along -z.
  setViewMatrix(math::Matrix4().getData(), 0.0f, 0.0f, 0.0f);
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadIdentity();
  // The model's forward (x) to the right, its up (z) up: it stands in its
  // own x-z plane facing the viewer.
  const math::Position at(math::Point(kSide, kUp, kForward), math::Vector(1, 0, 0), math::Vector(0, 1, 0));
  mGeometry->placeAt(at);
  LightManager::setCurrentRoom(kModelLightRoom);
  mGeometry->draw();
  setMatrixMode(GL_MODELVIEW);
  gl.glPopMatrix();
}
