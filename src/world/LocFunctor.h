#ifndef QV_WORLD_LOCFUNCTOR_H
#define QV_WORLD_LOCFUNCTOR_H

#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class Arena;

// Finds the room of every object: an object still in the shadow of its room
// keeps it, any other gets the room containing the centre of its box (or -1).
class LocFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit LocFunctor(Arena* arena) : mArena(arena) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override;

private:
  Arena* mArena;
};

#endif
