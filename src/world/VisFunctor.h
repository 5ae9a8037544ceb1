#ifndef QV_WORLD_VISFUNCTOR_H
#define QV_WORLD_VISFUNCTOR_H

#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class Arena;

// Sets in view the objects of the arena's clipping room whose bounding
// sphere meets its clip volume, and every object in no room. Never sets an
// object out of view; the arena itself is passed over.
class VisFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit VisFunctor(Arena* arena) : mArena(arena) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override;

private:
  Arena* mArena;
};

#endif
