#ifndef QV_GRAPHICS_PARTICLESYSTEMMANAGER_H
#define QV_GRAPHICS_PARTICLESYSTEMMANAGER_H

#include "graphics/ParticleSystem.h"
#include "util/Singleton.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Least form of the particle system manager: no particle systems exist
// yet; updateAll and turnOffAttachedTo count their calls. Templates are
// known only when a test adds them; cloneSystem answers null for any other
// ID, and the clones it makes live until clear.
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

  void addTestTemplate(int templateID) { mTemplates.push_back(templateID); }
  ParticleSystem* cloneSystem(int templateID) {
    if (std::find(mTemplates.begin(), mTemplates.end(), templateID) == mTemplates.end()) return nullptr;
    mClones.push_back(std::make_unique<ParticleSystem>(templateID));
    return mClones.back().get();
  }
  // Drops every system (the clones); the test templates stay.
  void clear() {
    mClones.clear();
    ++mClears;
  }
  const std::vector<std::unique_ptr<ParticleSystem>>& getClones() const { return mClones; }
  int getClearCount() const { return mClears; }
  void clearTestTemplates() {
    mTemplates.clear();
    mClones.clear();
  }

private:
  std::vector<int> mTemplates;
  std::vector<std::unique_ptr<ParticleSystem>> mClones;
  int mClears = 0;
  int mUpdates = 0;
  int mTurnOffs = 0;
  int32_t mLastTurnedOff = 0;
};

#endif
