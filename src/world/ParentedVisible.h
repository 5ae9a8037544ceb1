#ifndef QV_WORLD_PARENTEDVISIBLE_H
#define QV_WORLD_PARENTEDVISIBLE_H

#include "util/Position.h"
#include "world/Visible.h"

// A Visible attached to another by ID: its world position is always its
// local offset in the parent's frame, it belongs to the parent's object
// hierarchy, and it marks itself dead once the parent has gone. Chains of
// parents never loop: re-parenting under itself or a descendant is
// refused, and every walk up the chain stops after as many steps as the
// pool has objects.
class ParentedVisible : public Visible {
public:
  ParentedVisible() = default;
  // A parent of 0 is reported; the object then behaves as an orphan.
  ParentedVisible(ObjectID parentID, const math::Position& localOffset);
  ParentedVisible(const ParentedVisible&) = default;

  Visible* clone() const override { return new ParentedVisible(*this); }
  math::Position getPosition() override { return getPos(); }
  math::Position getAbsolutePosition() override { return getPos(); }
  const math::Position& getPositionRef() override { return getPos(); }
  bool isChildOf(ObjectID id) override;
  ObjectID getTopNode() override;

  // The world position, recomputed from the parent's; after the parent has
  // gone, the last one computed (and the object is marked dead).
  const math::Position& getPos();
  // False (with an error line) for the object itself or a descendant.
  bool setParentID(ObjectID parentID);
  ObjectID getParentID() const { return mParentID; }
  void setLocalOffset(const math::Position& localOffset) { mLocalOffset = localOffset; }
  const math::Position& getLocalOffset() const { return mLocalOffset; }

private:
  ObjectID mParentID = 0;
  math::Position mLocalOffset;
  math::Position mWorldPositionCache;
  // What the cached world place was made from.
  math::Position mCachedParentPosition;
  math::Position mCachedLocalOffset;
  bool mWorldPositionKnown = false;
};

#endif
