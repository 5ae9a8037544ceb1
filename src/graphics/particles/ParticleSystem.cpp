/*
 * Runs one particle effect on a growable array, through components the system owns as clones. An
 * update measures the time since the last one, lets the generator append particles through
 * getNewParticle, and then passes the same array to the mover, killer, forger and drawer in turn.
 * Appending and removal both keep the live entries packed at the front. Finishing stops emission
 * but lets the remaining particles play out before the system counts as done.
 */
#include "graphics/particles/ParticleSystem.h"

#include "graphics/EngineClock.h"
#include "graphics/particles/ParticleDrawer.h"
#include "graphics/particles/ParticleForger.h"
#include "graphics/particles/ParticleGenerator.h"
#include "graphics/particles/ParticleKiller.h"
#include "graphics/particles/ParticleMover.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/SlowableClock.h"

#include <algorithm>

namespace {
const char* const kSource = "ParticleSystem";
}  // namespace

// The clock is read here so that the first update covers just the time since construction.
ParticleSystem::ParticleSystem(const ParticleMover& mover, const ParticleKiller& killer,
                               const ParticleGenerator& generator, const ParticleDrawer& drawer,
                               const ParticleForger& forger)
    : mMover(mover.clone()),
      mKiller(killer.clone()),
      mGenerator(generator.clone()),
      mDrawer(drawer.clone()),
      mForger(forger.clone()),
      mParticles(new Particle[kInitialCapacity]),
      mID(nextUniqueId()),
      mLastTime(graphics::engineClock().getPhysicsTime()) {}

// Delegating gives the copy its own id, an empty array and a new start time. The particle limit,
// lifetime and on/off state go back to their defaults.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ParticleSystem(*other.mMover, *other.mKiller, *other.mGenerator, *other.mDrawer, *other.mForger) {}

// Defined here because the unique_ptr members need the complete component types to delete them.
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::update() {
  if (!(mCapacity > 0)) ErrorLog::suspend(kSource, __LINE__, "capacity > 0");
  if (!mMover) ErrorLog::suspend(kSource, __LINE__, "mover != NULL");
  if (!mKiller) ErrorLog::suspend(kSource, __LINE__, "killer != NULL");
  if (!mGenerator) ErrorLog::suspend(kSource, __LINE__, "generator != NULL");
  if (!mDrawer) ErrorLog::suspend(kSource, __LINE__, "drawer != NULL");
  // The constructor and the setters keep every component set; without one
  // the step would have nothing to run.
  if (!mMover || !mKiller || !mGenerator || !mDrawer || !mForger) return;

  const float now = graphics::engineClock().getPhysicsTime();
  const float dt = now - mLastTime;
  mLastTime = now;
  // Zero does not end the system yet: a lifetime of 1 with steps of 0.5 runs out on the third
  // update.
  if (mHasLifetime) mLifetime -= dt;

  // Both endings are checked before emission, so a system that finishes in this step emits nothing
  // more in it.
  if (!mGenerator->isSourceValid()) {
    finish();
  } else if (mHasLifetime && mLifetime < 0.0f) {
    finish();
  }
  if (mOn) mGenerator->generate(*this, dt);
  if (mNumParticles > 0) {
    mMover->move(*this, dt);
    mKiller->kill(*this, now);
    mForger->forge(*this, now);
    mDrawer->draw(*this);
    // Until this is set, isDone stays false, which keeps a temporary system alive while it waits
    // for its first particle.
    mStarted = true;
  }
}

void ParticleSystem::finish() {
  // Set even if nothing was ever emitted; otherwise an empty finished system would never count as
  // done.
  mStarted = true;
  mOn = false;
  mTemporary = true;
}

void ParticleSystem::setLifetime(float seconds) {
  mLifetime = seconds;
  mHasLifetime = true;
}

void ParticleSystem::setMaxParticles(int limit) { mMaxParticles = limit < 0 ? kNoLimit : limit; }

void ParticleSystem::attachToObject(int objectID) { mGenerator->attachToObject(objectID); }

void ParticleSystem::attachToObjectWithOffset(int objectID, const math::Position& offset) {
  mGenerator->attachToObject(objectID, offset);
}

void ParticleSystem::attachToObjectAndPreserveOffset(int objectID) {
  mGenerator->attachToObjectAndPreserveOffset(objectID);
}

void ParticleSystem::setSourcePosition(const math::Position& source) { mGenerator->setSourcePosition(source); }

// In these setters the clone is made before the old component is deleted, so passing the system's
// own component works.
void ParticleSystem::setMover(const ParticleMover& mover) { mMover.reset(mover.clone()); }
void ParticleSystem::setKiller(const ParticleKiller& killer) { mKiller.reset(killer.clone()); }
// The source frame and attachment belong to the generator, so the new one brings its own and the
// old ones are lost.
void ParticleSystem::setGenerator(const ParticleGenerator& generator) { mGenerator.reset(generator.clone()); }
void ParticleSystem::setDrawer(const ParticleDrawer& drawer) { mDrawer.reset(drawer.clone()); }
void ParticleSystem::setForger(const ParticleForger& forger) { mForger.reset(forger.clone()); }

ParticleMover* ParticleSystem::getMover() const {
  QV_ASSERT(mMover);
  return mMover.get();
}

ParticleKiller* ParticleSystem::getKiller() const {
  QV_ASSERT(mKiller);
  return mKiller.get();
}

ParticleGenerator* ParticleSystem::getGenerator() const {
  QV_ASSERT(mGenerator);
  return mGenerator.get();
}

ParticleDrawer* ParticleSystem::getDrawer() const {
  QV_ASSERT(mDrawer);
  return mDrawer.get();
}

ParticleForger* ParticleSystem::getForger() const {
  QV_ASSERT(mForger);
  return mForger.get();
}

int ParticleSystem::effectiveLimit() const {
  return mMaxParticles == kNoLimit ? kMaxParticles : std::min(mMaxParticles, kMaxParticles);
}

int ParticleSystem::grownCapacity() const {
  // The first slots always fit; a limit only lowers how far the array grows.
  const int doubled = mNumParticles > kMaxParticles / 2 ? kMaxParticles : 2 * mNumParticles;
  // A full array of 16 grows to 32 without a limit and to 20 with a limit of 20. With a limit of 5
  // it stays at 16, which the caller takes as a refusal.
  return std::min(doubled, std::max(effectiveLimit(), mCapacity));
}

Particle* ParticleSystem::getNewParticle() {
  if (mNumParticles == mCapacity) {
    const int capacity = grownCapacity();
    if (mNumParticles >= capacity) {
      ErrorLog::printError("ParticleSystem::getNewParticle(): Couldn't get new particle, size limit of %d was reached!\n",
                           effectiveLimit());
      return nullptr;
    }
    // Growth replaces the array, so pointers from getParticles or an earlier getNewParticle become
    // invalid.
    std::unique_ptr<Particle[]> grown(new Particle[capacity]);
    std::copy(mParticles.get(), mParticles.get() + mNumParticles, grown.get());
    mParticles = std::move(grown);
    mCapacity = capacity;
  }
  // Only the birth time is reset. A reused slot still holds the other values of a removed
  // particle, so the generator must fill them in.
  Particle& slot = mParticles[mNumParticles++];
  slot.birthTime = graphics::engineClock().getPhysicsTime();
  return &slot;
}

void ParticleSystem::removeParticle(int index) {
  if (!(index >= 0 && index < mNumParticles))
    ErrorLog::suspend(kSource, __LINE__, "index >= 0 && index < numParticles");
  // Repeated so that a bad index leaves the array untouched if suspend returns.
  if (index < 0 || index >= mNumParticles) return;
  mParticles[index] = mParticles[mNumParticles - 1];
  --mNumParticles;
}
