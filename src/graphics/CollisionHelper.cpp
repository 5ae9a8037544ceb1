/*
 * Keeps a model node's world matrix and the frame stamps that tell whether its matrix and box are
 * current. The counter starts at 0 and a stale stamp is -1, so an invalidated node never matches
 * it. composeMatrix must have run before pushTransform, which loads the stored matrix as it is.
 */
#include "graphics/CollisionHelper.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"

namespace {
int matrixFrame = 0;
}  // namespace

void nextMatrixFrame() { ++matrixFrame; }

int getMatrixFrame() { return matrixFrame; }

CollisionHelper::CollisionHelper() {
  for (float& half : mBox.halfExtent) half = 1.0f;
  mBox.radius = mBox.computeRadius();
  invalidateStamps();
}

void CollisionHelper::stampBox(bool invalidate) { mBoxStamp = invalidate ? -1 : matrixFrame; }

void CollisionHelper::stampMatrix(bool invalidate) { mMatrixStamp = invalidate ? -1 : matrixFrame; }

void CollisionHelper::placeAt(const math::Position& position) { updateMatrix(math::Matrix4(position)); }

// The inverse is kept beside the matrix for composeMatrix, so the two must change together. The
// world matrix follows only at the next composition.
void CollisionHelper::setLocalFrame(const math::Position& frame) {
  mLocalMatrix = math::Matrix4(frame);
  mInverseLocalMatrix = mLocalMatrix;
  mInverseLocalMatrix.invert();
}

bool CollisionHelper::isBoxStale() const { return mBoxStamp != matrixFrame; }

bool CollisionHelper::isMatrixStale() const { return mMatrixStamp != matrixFrame; }

void CollisionHelper::invalidateStamps() {
  mBoxStamp = -1;
  mMatrixStamp = -1;
}

void CollisionHelper::composeMatrix(const math::Matrix4& parent) {
  if (mKeyframes == nullptr) {
    mMatrix = parent;
  } else {
    math::Matrix4 keyed = mKeyframes->getTransform();
    const float* k = keyed.getData();
    // Copied out before the next line clears the translation it is read from.
    const math::Vector move(k[12], k[13], k[14]);
    keyed.setTranslation(0.0f, 0.0f, 0.0f);
    mMatrix.setIdentity();
    // With a pivot at x = 10 and a quarter turn from +X to +Y, the point (11, 0, 0) becomes (1, 0,
    // 0), (0, 1, 0), then (10, 1, 0).
    mMatrix.multiply(mInverseLocalMatrix);
    mMatrix.multiply(keyed);
    mMatrix.multiply(mLocalMatrix);
    mMatrix.translate(move);
    mMatrix.multiply(parent);
  }
  stampMatrix(false);
  // The box was worked out for the previous matrix.
  stampBox(true);
}

bool CollisionHelper::pushTransform(bool force) {
  if (mKeyframes == nullptr && !force) return false;
  const graphics::GLCalls& gl = graphics::glCalls();
  // The view, the camera and the object's own matrix formed here and
  // loaded in one call, multiplied in the order GL would have used.
  math::Matrix4 eye = getCameraMatrix();
  eye.multiply(getViewMatrix());
  math::Matrix4 m = mMatrix;
  m.multiply(eye);
  // Acts on whichever matrix stack is selected; the mode is not set here.
  gl.glPushMatrix();
  gl.glLoadMatrixf(m.getData());
  LightManager::prepareLightsForModel(mMatrix);
  return true;
}
