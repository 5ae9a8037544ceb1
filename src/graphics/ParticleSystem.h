#ifndef QV_GRAPHICS_PARTICLESYSTEM_H
#define QV_GRAPHICS_PARTICLESYSTEM_H

#include "util/Position.h"

#include <cstdint>

// Least form of a particle system: it draws nothing and keeps what it was
// asked to do, so that callers can be checked.
class ParticleSystem {
public:
  explicit ParticleSystem(int templateID) : mTemplateID(templateID) {}

  void attachToObjectAndPreserveOffset(int32_t objectID) { mAttachedTo = objectID; }
  void setSourcePosition(const math::Position& position) {
    mSource = position;
    mHasSource = true;
  }
  void setTemporary(bool temporary) { mTemporary = temporary; }
  void turnOn() { mOn = true; }

  int getTemplateID() const { return mTemplateID; }
  int32_t getAttachedTo() const { return mAttachedTo; }
  bool hasSourcePosition() const { return mHasSource; }
  const math::Position& getSourcePosition() const { return mSource; }
  bool isTemporary() const { return mTemporary; }
  bool isOn() const { return mOn; }

private:
  int mTemplateID;
  int32_t mAttachedTo = 0;
  math::Position mSource;
  bool mHasSource = false;
  bool mTemporary = false;
  bool mOn = false;
};

#endif
