/*
 * Works out where particles start and how many are due, for derived generators that do the
 * emitting. The source is a fixed frame or a followed object, with id 0 for none. Looking up a
 * followed object overwrites the stored frame, which then serves as the fallback once the object
 * cannot be found.
 */
#include "graphics/particles/ParticleGenerator.h"

#include "graphics/WorldLink.h"
#include "graphics/particles/ParticleSystem.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"

#include <cstdlib>

void ParticleGenerator::setSourcePosition(const math::Position& source) {
  // Without this reset the next getSourcePosition would overwrite the fixed frame with the
  // object's.
  mAttachedObject = 0;
  mUseOffset = false;
  mSourcePosition = source;
}

void ParticleGenerator::attachToObject(int objectID) {
  if (objectID < 0) {
    ErrorLog::printError("ParticleGenerator::attachToObject(%d): ObjectID is invalid, call ignored.\n", objectID);
    return;
  }
  mAttachedObject = objectID;
  mUseOffset = false;
}

void ParticleGenerator::attachToObject(int objectID, const math::Position& offset) {
  if (objectID < 0) {
    ErrorLog::printError("ParticleGenerator::attachToObject(%d): ObjectID is invalid, call ignored.\n", objectID);
    return;
  }
  mAttachedObject = objectID;
  mOffset = offset;
  mUseOffset = true;
}

void ParticleGenerator::attachToObjectAndPreserveOffset(int objectID) {
  if (objectID < 0) {
    ErrorLog::printError(
        "ParticleGenerator::attachToObjectAndPreserveOffset(%d): ObjectID is invalid, call ignored.\n", objectID);
    return;
  }
  // The offset and its flag stay as they were, so an offset set for the previous object now
  // applies in the new one's frame.
  mAttachedObject = objectID;
}

const math::Position& ParticleGenerator::getSourcePosition() {
  if (mAttachedObject == 0) return mSourcePosition;
  graphics::WorldLink* world = graphics::WorldLink::installed();
  math::Position frame;
  if (world == nullptr || !world->getVisiblePosition(mAttachedObject, frame)) {
    ErrorLog::printError("ParticleGenerator::getSourcePosition(): ObjectID %d is not a valid visible id.\n",
                         mAttachedObject);
    return mSourcePosition;
  }
  mSourcePosition = frame;
  if (mUseOffset) {
    // The transform works in place, so it gets a copy; mOffset must stay in the object's own frame
    // for the next call.
    math::Position placed = mOffset;
    math::Matrix4(frame).transformPosition(placed);
    mSourcePosition = placed;
  }
  return mSourcePosition;
}

bool ParticleGenerator::isSourceValid() const {
  if (mAttachedObject == 0) return true;
  graphics::WorldLink* world = graphics::WorldLink::installed();
  math::Position frame;
  return world != nullptr && world->getVisiblePosition(mAttachedObject, frame);
}

Particle* ParticleGenerator::newParticle(ParticleSystem& system) { return system.getNewParticle(); }

void ParticleGenerator::setRate(float rate) {
  mRate = rate;
  mRateRemainder = 0.0f;
}

int ParticleGenerator::particlesToEmit(float dt) {
  // At rate 30 and a step of 0.125, 3.75 are due: 3 are emitted and 0.75 is carried. The next such
  // step has 4.5 due and emits 4.
  const float due = mRate * dt + mRateRemainder;
  // No system takes more in one step; a larger count (or one that is not a
  // number) is not carried either.
  if (!(due < static_cast<float>(ParticleSystem::kMaxParticles))) {
    mRateRemainder = 0.0f;
    // A value that is not a number fails this comparison too and gives 0.
    return due >= 0.0f ? ParticleSystem::kMaxParticles : 0;
  }
  // Large negative values must not reach the conversion to int below, where they could be out of
  // range.
  if (!(due > -static_cast<float>(ParticleSystem::kMaxParticles))) {
    mRateRemainder = 0.0f;
    return 0;
  }
  const int whole = static_cast<int>(due);
  mRateRemainder = due - static_cast<float>(whole);
  return whole;
}

float ParticleGenerator::unitRandom() {
  constexpr float kScale = 4.656613e-10f;  // 2^-31
  return static_cast<float>(std::rand()) * kScale;
}
