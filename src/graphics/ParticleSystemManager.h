#ifndef QV_GRAPHICS_PARTICLESYSTEMMANAGER_H
#define QV_GRAPHICS_PARTICLESYSTEMMANAGER_H

#include "util/Singleton.h"

#include <cstdint>

// Least form of the particle system manager: no particle systems exist
// yet; updateAll and turnOffAttachedTo count their calls.
class ParticleSystemManager : public Singleton<ParticleSystemManager> {
public:
  void updateAll() { ++mUpdates; }
  int getTotalParticles() const { return 0; }
  int getNumSystems() const { return 0; }
  int getUpdateCount() const { return mUpdates; }
  // Turns off every system that follows the object; with no systems
  // nothing happens. The calls are counted.
  void turnOffAttachedTo(int32_t objectID) {
    mLastTurnedOff = objectID;
    ++mTurnOffs;
  }
  int getTurnOffCount() const { return mTurnOffs; }
  int32_t getLastTurnedOff() const { return mLastTurnedOff; }

private:
  int mUpdates = 0;
  int mTurnOffs = 0;
  int32_t mLastTurnedOff = 0;
};

#endif
