#ifndef QV_GRAPHICS_PARTICLES_PARTICLEGENERATOR_H
#define QV_GRAPHICS_PARTICLES_PARTICLEGENERATOR_H

#include "util/Position.h"

#include <string>

class ParticleSystem;
struct Particle;

// Emits new particles into a system. The base keeps the emission rate with
// the fraction of a particle carried between updates, and the source frame,
// which may follow a world object (optionally through an offset expressed
// in the object's own frame).
class ParticleGenerator {
public:
  static constexpr float kDefaultRate = 30.0f;

  ParticleGenerator() = default;
  virtual ~ParticleGenerator() = default;

  virtual ParticleGenerator* clone() const = 0;
  virtual void buildFromString(const std::string& text) = 0;
  virtual void generate(ParticleSystem& system, float dt) = 0;
  // Not attached any more; particles start at the frame.
  virtual void setSourcePosition(const math::Position& source);
  // The source frame: the attached object's current frame (through the
  // offset when one is used), or the frame set last.
  virtual const math::Position& getSourcePosition();
  // A negative id is refused with an error line.
  virtual void attachToObject(int objectID);
  virtual void attachToObject(int objectID, const math::Position& offset);
  virtual void attachToObjectAndPreserveOffset(int objectID);
  virtual int getAttachedObject() const { return mAttachedObject; }

  // False when the attached object no longer exists.
  bool isSourceValid() const;
  float getRate() const { return mRate; }

protected:
  // The palette colour of new particles: opaque white.
  static constexpr int kNewParticlePalette = 8;

  ParticleGenerator(const ParticleGenerator&) = default;
  ParticleGenerator& operator=(const ParticleGenerator&) = default;

  Particle* newParticle(ParticleSystem& system);
  void setRate(float rate);
  // Whole particles due for the step; the fraction is carried.
  int particlesToEmit(float dt);
  // A value in [0, 1) from the C library's generator.
  static float unitRandom();

private:
  float mRate = kDefaultRate;
  float mRateRemainder = 0.0f;
  math::Position mSourcePosition;
  int mAttachedObject = 0;
  bool mUseOffset = false;
  math::Position mOffset;
};

#endif
