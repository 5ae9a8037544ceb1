#ifndef QV_GRAPHICS_COLLISIONHELPER_H
#define QV_GRAPHICS_COLLISIONHELPER_H

#include "util/Box.h"
#include "util/Matrix4.h"
#include "util/Position.h"

namespace graphics {
class KeyframeHelper;
}

// The frame counter with which recomputed boxes and matrices are stamped:
// advanced once per game frame while the simulation clock runs.
void nextMatrixFrame();
int getMatrixFrame();

// The common base of the nodes of a loaded model (meshes and groups): the
// node's box in world space, its world matrix, its own frame as read from
// the model file and its animation player. A node that is not animated adds
// no transform of its own: its vertices are stored in its parent's
// coordinates. An animated node turns about its own pivot by the keyed
// rotation and scale, then moves by the keyed translation, then follows its
// parent. Copies share the animation player, which the node never owns.
class CollisionHelper {
public:
  CollisionHelper();
  CollisionHelper(const CollisionHelper&) = default;
  CollisionHelper& operator=(const CollisionHelper&) = default;

  // Stamp with the current frame, or -1 (stale) when invalidating.
  virtual void stampBox(bool invalidate);
  virtual void stampMatrix(bool invalidate);
  virtual ~CollisionHelper() = default;
  // Composes the node's world matrix under the parent's.
  virtual void updateMatrix(const math::Matrix4& parent) = 0;
  virtual const math::Box& getLocalBox() const = 0;
  virtual math::Box& getLocalBox() = 0;
  virtual void updateBox(bool minimize) = 0;

  // Places a whole hierarchy: its root gets the matrix of the position.
  void placeAt(const math::Position& position);
  void setLocalFrame(const math::Position& frame);
  const math::Box& getBox() const { return mBox; }
  math::Matrix4 getMatrix() const { return mMatrix; }
  const math::Matrix4& getLocalMatrix() const { return mLocalMatrix; }
  bool hasKeyframes() const { return mKeyframes != nullptr; }
  graphics::KeyframeHelper* getKeyframes() const { return mKeyframes; }
  void setKeyframes(graphics::KeyframeHelper* keyframes) { mKeyframes = keyframes; }
  bool isBoxStale() const;
  bool isMatrixStale() const;
  void invalidateStamps();
  // Loads the node's transform for drawing (view, camera, world matrix) and
  // moves the lights into its space, when it is animated or forced. Answers
  // whether it pushed: the caller pops the GL matrix exactly then.
  bool pushTransform(bool force);

protected:
  // The world matrix as an animated node composes it (the parent itself for
  // a node without keyframes), stamped; the box goes stale.
  void composeMatrix(const math::Matrix4& parent);

  math::Box mBox;
  int mBoxStamp = -1;
  math::Matrix4 mMatrix;
  int mMatrixStamp = -1;
  math::Matrix4 mInverseLocalMatrix;
  math::Matrix4 mLocalMatrix;
  graphics::KeyframeHelper* mKeyframes = nullptr;
};

#endif
