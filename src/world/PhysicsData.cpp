/*
 * Puts the motion fields back to neutral values and stores the mass, reporting one that is zero,
 * negative or NaN.
 */
#include "world/PhysicsData.h"

#include "util/ErrorLog.h"

void PhysicsData::resetDefaults() {
  mass = coefficientA = coefficientB = coefficientC = 1.0f;
  initialVelocity = initialSpin = acceleration = spinAcceleration = math::Vector(0.0f, 0.0f, 0.0f);
}

void PhysicsData::setMass(float newMass) {
  if (!(newMass > 0.0f)) ErrorLog::printError("PhysicsData::setMass: newMass > 0 failed (%f).\n", newMass);
  mass = newMass;
}
