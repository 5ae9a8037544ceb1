#ifndef QV_WORLD_MOVERANDVISIBLESCOLLISIONTESTER_H
#define QV_WORLD_MOVERANDVISIBLESCOLLISIONTESTER_H

#include "world/UnaryObjectFunctor.h"

class Moving;
class Visible;

// Whether a mover would touch any visible where it stands: the collision
// test alone, with no response and nothing recorded.
class MoverAndVisiblesCollisionTester : public UnaryObjectFunctor<Visible> {
public:
  MoverAndVisiblesCollisionTester(ObjectID moverID, Moving* mover) : mMover(mover) { (void)moverID; }
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* visible) override;
  bool hasHit() const { return mHit; }

private:
  bool mHit = false;
  Moving* mMover;
};

#endif
