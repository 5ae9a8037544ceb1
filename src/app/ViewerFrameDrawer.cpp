#include "app/ViewerFrameDrawer.h"

#include "app/GLFunctions.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/ViewerSetup.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/DrawCounters.h"
#include "graphics/GLState.h"
#include "util/Angles.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "world/DrawBoundingBoxesFunctor.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"
#include "world/World.h"

float ViewerFrameDrawer::sAngle = 0.0f;

void ViewerFrameDrawer::draw() {
  World* world = World::getInstance();
  enableGLCap(GL_CULL_FACE);
  world->preDraw();
  enableGLCap(GL_DEPTH_TEST);
  clearForScene();
  disableGLCap(GL_BLEND);
  setCameraMatrix(math::Matrix4());
  setMatrixMode(GL_PROJECTION);
  qvgl::glLoadIdentity();
  setMatrixMode(GL_MODELVIEW);
  qvgl::glLoadIdentity();
  world->getCamera().apply();
  placeViewerLight(world->getCamera());
  setMatrixMode(GL_MODELVIEW);
  sAngle += GameState::getViewerSpin();
  if (GameState::getViewerObjectID() != 0) {
    try {
      Visible* model = GetVisible(GameState::getViewerObjectID());
      math::Position turned;
      turned.yaw(math::degToRad(sAngle));
      model->setPosition(turned);
      model->updateCollisionArea();
      model->updatePrimitives();
    } catch (const ObjectIDException&) {
      ErrorLog::printError(
          "DrawViewerFrame: ObjectIDException encountered while trying to set the viewer model's rotation.\n");
    }
  }
  drawScene();
  qvgl::glLoadIdentity();
  if (GameState::getDrawBoundingBoxes()) {
    DrawBoundingBoxesFunctor drawBoxes;
    ObjectPool::forEachVisible(drawBoxes);
  }
  resetDrawCounters();
  clearAlphaGeometry();
}
