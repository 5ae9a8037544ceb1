#ifndef QV_SOUND_WORLDSOUNDFUNCTOR_H
#define QV_SOUND_WORLDSOUNDFUNCTOR_H

#include "sound/SoundPositionFunctor.h"

// Answers the positions of world objects from the object pool.
class WorldSoundFunctor : public SoundPositionFunctor {
public:
  // False, with a warning, when the pool has no visible of that ID.
  bool getObjectPosition(int objectID, math::Point& position) override;
};

#endif
