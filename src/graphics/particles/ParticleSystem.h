#ifndef QV_GRAPHICS_PARTICLES_PARTICLESYSTEM_H
#define QV_GRAPHICS_PARTICLES_PARTICLESYSTEM_H

#include "graphics/particles/Particle.h"

#include <memory>

namespace math {
class Position;
}

class ParticleMover;
class ParticleKiller;
class ParticleGenerator;
class ParticleDrawer;
class ParticleForger;

// A set of particles run by five exchangeable components: each update the
// generator emits, then the mover, killer, forger and drawer act on the live
// particles. The system keeps clones of the components it is given. Live
// particles are the first getNumParticles() entries; their order is not
// stable, as removal moves the last particle into the gap.
class ParticleSystem {
public:
  // No system holds more particles than this, with or without a limit.
  static constexpr int kMaxParticles = 65536;
  static constexpr int kInitialCapacity = 16;
  static constexpr int kNoLimit = -1;

  ParticleSystem(const ParticleMover& mover, const ParticleKiller& killer, const ParticleGenerator& generator,
                 const ParticleDrawer& drawer, const ParticleForger& forger);
  // A fresh system with clones of the other's components.
  ParticleSystem(const ParticleSystem& other);
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  virtual ~ParticleSystem();

  // One step on the engine clock's physics time.
  void update();
  // Temporary, started and empty: the registry may delete it.
  bool isDone() const { return mTemporary && mStarted && mNumParticles == 0; }

  int getID() const { return mID; }
  int getNumParticles() const { return mNumParticles; }
  Particle* getParticles() { return mParticles.get(); }
  int getCapacity() const { return mCapacity; }
  int getMaxParticles() const { return mMaxParticles; }
  bool isOn() const { return mOn; }
  bool isTemporary() const { return mTemporary; }
  bool isStarted() const { return mStarted; }

  void turnOn() { mOn = true; }
  void turnOff() { mOn = false; }
  // Stops emission; the system goes once its particles are gone.
  void finish();
  void setTemporary(bool temporary) { mTemporary = temporary; }
  void setLifetime(float seconds);
  // A negative limit means none.
  void setMaxParticles(int limit);

  void attachToObject(int objectID);
  void attachToObjectWithOffset(int objectID, const math::Position& offset);
  void attachToObjectAndPreserveOffset(int objectID);
  void setSourcePosition(const math::Position& source);

  void setMover(const ParticleMover& mover);
  void setKiller(const ParticleKiller& killer);
  void setGenerator(const ParticleGenerator& generator);
  void setDrawer(const ParticleDrawer& drawer);
  void setForger(const ParticleForger& forger);
  ParticleMover* getMover() const;
  ParticleKiller* getKiller() const;
  ParticleGenerator* getGenerator() const;
  ParticleDrawer* getDrawer() const;
  ParticleForger* getForger() const;

  // A slot to fill, born now; null (with an error line) at the limit.
  Particle* getNewParticle();
  void removeParticle(int index);

private:
  // The capacity the array may grow to from a full one, within the limits.
  int grownCapacity() const;
  int effectiveLimit() const;

  std::unique_ptr<ParticleMover> mMover;
  std::unique_ptr<ParticleKiller> mKiller;
  std::unique_ptr<ParticleGenerator> mGenerator;
  std::unique_ptr<ParticleDrawer> mDrawer;
  std::unique_ptr<ParticleForger> mForger;
  std::unique_ptr<Particle[]> mParticles;
  int mNumParticles = 0;
  int mCapacity = kInitialCapacity;
  int mMaxParticles = kNoLimit;
  int mID;
  bool mStarted = false;
  bool mTemporary = false;
  bool mOn = true;
  float mLifetime = 0.0f;
  bool mHasLifetime = false;
  float mLastTime;
};

#endif
