#ifndef QV_WORLD_VISIBLEARENACOLLIDER_H
#define QV_WORLD_VISIBLEARENACOLLIDER_H

#include "world/UnaryObjectFunctor.h"

class Arena;
class Visible;

// Every visible against the arena's room boundaries: each hit is answered
// by the visible and recorded for the handlers. Arena ID 0 tests nothing;
// an ID that names no arena is reported and tests nothing.
class VisibleArenaCollider : public UnaryObjectFunctor<Visible> {
public:
  explicit VisibleArenaCollider(ObjectID arenaID);
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* visible) override;
  Arena* getArena() const { return mArena; }

private:
  ObjectID mArenaID;
  Arena* mArena = nullptr;
};

#endif
