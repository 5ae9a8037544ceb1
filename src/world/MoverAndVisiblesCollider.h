#ifndef QV_WORLD_MOVERANDVISIBLESCOLLIDER_H
#define QV_WORLD_MOVERANDVISIBLESCOLLIDER_H

#include "world/UnaryObjectFunctor.h"

class Moving;
class Visible;

// One pass of a mover over every visible: each collision is answered and
// recorded; the first of the pass counts for the mover and says whether
// another pass is needed.
class MoverAndVisiblesCollider : public UnaryObjectFunctor<Visible> {
public:
  MoverAndVisiblesCollider(ObjectID moverID, Moving* mover) : mMoverID(moverID), mMover(mover) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* visible) override;
  bool hasHit() const { return mHit; }
  bool needsAnotherPass() const { return mNeedsAnotherPass; }

private:
  bool mHit = false;
  ObjectID mMoverID;
  Moving* mMover;
  bool mNeedsAnotherPass = false;
};

#endif
