#ifndef QV_GRAPHICS_PARTICLESYSTEMMANAGER_H
#define QV_GRAPHICS_PARTICLESYSTEMMANAGER_H

#include "util/Singleton.h"

// Least form of the particle system manager: no particle systems exist
// yet; updateAll counts its calls.
class ParticleSystemManager : public Singleton<ParticleSystemManager> {
public:
  void updateAll() { ++mUpdates; }
  int getTotalParticles() const { return 0; }
  int getNumSystems() const { return 0; }
  int getUpdateCount() const { return mUpdates; }

private:
  int mUpdates = 0;
};

#endif
