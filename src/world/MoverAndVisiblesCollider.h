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
  // The collisions of the pass so far, the first and every later one.
  int getHits() const { return mHits; }

private:
  bool mHit = false;
  int mHits = 0;
  ObjectID mMoverID;
  Moving* mMover;
  bool mNeedsAnotherPass = false;
};

#endif
