/*
 * Holds blended models back during the scene walk and draws them later in one pass.
 * queueAlphaModel records each model with its room and matrix; drawAlphaGeometry restores both
 * before each draw, then empties the queue.
 */
#include "graphics/AlphaGeometry.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "graphics/Model.h"
#include "util/NamedValueTable.h"

#include <array>
#include <vector>

bool drawAlphaImmediately = false;

namespace {

const char kDrawFlag[] = "drawAlphaGeometry";
constexpr int kMatrixFloats = 16;

// Parallel lists: index i is the same model in all three, so they must grow and clear together.
// The models are not owned and must live until the queue is drawn or cleared.
struct AlphaQueue {
  std::vector<graphics::Model*> models;
  std::vector<int> rooms;
  std::vector<std::array<float, kMatrixFloats>> matrices;
  bool toggle = false;
};

AlphaQueue& queue() {
  static AlphaQueue q;
  return q;
}

}  // namespace

void queueAlphaModel(graphics::Model* model) {
  AlphaQueue& q = queue();
  q.models.push_back(model);
  q.rooms.push_back(LightManager::getCurrentRoom());
  q.matrices.emplace_back();
  graphics::glCalls().glGetFloatv(GL_MODELVIEW_MATRIX, q.matrices.back().data());
}

void drawAlphaGeometry() {
  AlphaQueue& q = queue();
  if (namedFlags().get(kDrawFlag)) {
    const graphics::GLCalls& gl = graphics::glCalls();
    // Set before the loop so that the draws below do not queue their meshes again and grow the
    // lists being walked.
    drawAlphaImmediately = true;
    // The push, the loads and the pop must all act on the modelview stack.
    setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < q.models.size(); ++i) {
      enableGLCap(GL_BLEND);
      LightManager::setCurrentRoom(q.rooms[i]);
      gl.glLoadMatrixf(q.matrices[i].data());
      LightManager::prepareLightsForModel(q.models[i]->getMatrix());
      q.models[i]->draw();
    }
    gl.glPopMatrix();
    disableGLCap(GL_BLEND);
  }
  // Runs even when the flag is off, so undrawn models do not pile up.
  clearAlphaGeometry();
  drawAlphaImmediately = false;
}

void clearAlphaGeometry() {
  AlphaQueue& q = queue();
  q.models.clear();
  q.rooms.clear();
  q.matrices.clear();
}

int getNumQueuedAlphaModels() { return static_cast<int>(queue().models.size()); }

bool getAlphaToggle() { return queue().toggle; }
void setAlphaToggle(bool toggle) { queue().toggle = toggle; }
