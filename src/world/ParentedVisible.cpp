#include "world/ParentedVisible.h"

#include "util/ErrorLog.h"
#include "util/Matrix4.h"
#include "util/PlumtrexException.h"

#include <cstring>

namespace {

// How deep the walks up the parent chains are nested right now. A chain can
// be no longer than the pool has objects; a deeper walk has met a loop.
size_t sWalkDepth = 0;

class WalkStep {
public:
  WalkStep() { ++sWalkDepth; }
  ~WalkStep() { --sWalkDepth; }
  WalkStep(const WalkStep&) = delete;
  WalkStep& operator=(const WalkStep&) = delete;
  bool tooDeep() const { return sWalkDepth > ObjectPool::count() + 1; }
};

// The parent, or null when it has gone (or the chain loops).
Visible* findParent(ObjectID parentID, const WalkStep& step) {
  if (step.tooDeep()) return nullptr;
  try {
    return GetVisible(parentID);
  } catch (const ObjectIDException&) {
    return nullptr;
  }
}

}  // namespace

ParentedVisible::ParentedVisible(ObjectID parentID, const math::Position& localOffset)
    : mParentID(parentID), mLocalOffset(localOffset) {
  if (parentID == 0) ErrorLog::suspend("ParentedVisible", __LINE__, "parentID");
}

namespace {

bool sameBits(const math::XyzSet& a, const math::XyzSet& b) {
  const float mine[] = {a.x, a.y, a.z};
  const float theirs[] = {b.x, b.y, b.z};
  return std::memcmp(mine, theirs, sizeof mine) == 0;
}

bool sameBits(const math::Position& a, const math::Position& b) {
  return sameBits(a.point(), b.point()) && sameBits(a.forward(), b.forward()) && sameBits(a.up(), b.up());
}

}  // namespace

const math::Position& ParentedVisible::getPos() {
  WalkStep step;
  Visible* parent = findParent(mParentID, step);
  if (parent == nullptr) {
    ErrorLog::printError(
        "ParentedVisible::getPos(): mParentID of %d isn't valid, parent must have gone away so deleting self.\n",
        mParentID);
    markDead();
    return mWorldPositionCache;
  }
  // The same parent place and offset give the same world place: asked
  // again within a frame (scripts ask for it often), the last one serves.
  const math::Position& parentAt = parent->getPositionRef();
  if (mWorldPositionKnown && sameBits(parentAt, mCachedParentPosition) && sameBits(mLocalOffset, mCachedLocalOffset)) {
    return mWorldPositionCache;
  }
  math::Position world = mLocalOffset;
  math::Matrix4(parentAt).transformPosition(world);
  mWorldPositionCache = world;
  mCachedParentPosition = parentAt;
  mCachedLocalOffset = mLocalOffset;
  mWorldPositionKnown = true;
  return mWorldPositionCache;
}

bool ParentedVisible::isChildOf(ObjectID id) {
  if (id == mParentID) return true;
  WalkStep step;
  Visible* parent = findParent(mParentID, step);
  if (parent == nullptr) {
    ErrorLog::printError("ParentedVisible::isChildOf(): Couldn't find parent.\n");
    return false;
  }
  return parent->isChildOf(id);
}

ObjectID ParentedVisible::getTopNode() {
  WalkStep step;
  Visible* parent = findParent(mParentID, step);
  if (parent == nullptr) {
    ErrorLog::printError("ParentedVisible::getTopNode(): Couldn't find parent.\n");
    return getID();
  }
  return parent->getTopNode();
}

bool ParentedVisible::setParentID(ObjectID parentID) {
  bool loops = getID() != 0 && parentID == getID();
  if (!loops && getID() != 0) {
    Visible* candidate = kindOf<Visible>(ObjectPool::find(parentID));
    loops = candidate != nullptr && candidate->isChildOf(getID());
  }
  if (loops) {
    ErrorLog::printError("ParentedVisible::setParentID(%d): object %d can't hang from itself or its own child.\n",
                         parentID, getID());
    return false;
  }
  mParentID = parentID;
  return true;
}
