#ifndef QV_SOUND_SOUNDPOSITIONFUNCTOR_H
#define QV_SOUND_SOUNDPOSITIONFUNCTOR_H

#include "util/Point.h"

// Answers where a world object is, for the sounds that follow objects.
class SoundPositionFunctor {
public:
  virtual ~SoundPositionFunctor() = default;
  // True with the object's current position; false when it no longer exists.
  virtual bool getObjectPosition(int objectID, math::Point& position) = 0;
};

#endif
