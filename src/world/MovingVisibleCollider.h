#ifndef QV_WORLD_MOVINGVISIBLECOLLIDER_H
#define QV_WORLD_MOVINGVISIBLECOLLIDER_H

#include "world/UnaryObjectFunctor.h"

class Moving;

// Every mover against every visible, pass after pass, until its contacts
// are resolved or 50 further passes have all asked for more.
class MovingVisibleCollider : public UnaryObjectFunctor<Moving> {
public:
  static constexpr int kMaxExtraPasses = 50;

  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID id, Moving* mover) override;
};

#endif
