/*
 * Sinks a mine under a steady local force until it crosses z = 0, then stops its motion for good.
 */
#include "world/MineProjectile.h"

void MineProjectile::updateKinematics(const double& time) {
  if (mSettled) return;
  applyLocalForce(math::Vector(0.0f, 0.0f, 1.0f), -kSinkingForce, math::Point(0.0f, 0.0f, 0.0f));
  Moving::updateKinematics(time);
  math::Position position = getPosition();
  if (position.point().z >= 0.0f) return;
  position.point().z = 0.0f;
  // A mine at z = -0.2 is put at 0, which also becomes its last good position.
  setPosition(position);
  mSettled = true;
  Kinematics& kinematics = getKinematics();
  kinematics.clearLinearForces();
  kinematics.clearTorque();
  kinematics.setVelocity(math::Vector(0.0f, 0.0f, 0.0f));
  kinematics.setVRotational(0.0f);
  kinematics.commit();
}
