#ifndef QV_WORLD_MINEPROJECTILE_H
#define QV_WORLD_MINEPROJECTILE_H

#include "world/SlowProjectile.h"

// A shot that sinks to the ground, settles there and waits to be touched.
class MineProjectile : public SlowProjectile {
public:
  static constexpr float kSinkingForce = 5.0f;

  MineProjectile() = default;
  MineProjectile(const MineProjectile&) = default;

  Visible* clone() const override { return new MineProjectile(*this); }
  // Sinks until its z drops below 0, then lies at z = 0 and never moves
  // again.
  void updateKinematics(const double& time) override;
  bool isSettled() const { return mSettled; }

private:
  bool mSettled = false;
};

#endif
