// Compiled alone: its enter() has the name of the other handler files' helper here.
#include "system/SystemWeapon.h"

#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "world/ProjectileManager.h"

#include <string>

namespace {

// Multiplier for shots fired without one of their own, so both firing handlers can share one
// manager call.
constexpr float kNormalSpeed = 1.0f;

// Drops the top entry so that the arguments come next; each handler calls it once, before its
// first pop.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// The weapon and the particle system of a particle registration, with the
// two checks reported as assertions; the values go on to the manager as
// they are.
void popParticleRegistration(StackOpsX& ops, VmData& weapon, int& particleSystem) {
  // The weapon lies above the particle system number, so it has to be popped first.
  weapon = ops.pop();
  particleSystem = ops.popInt();
  // Both values are already off the stack when the checks run, so a report leaves neither argument
  // behind.
  if (!weapon.isObject()) ErrorLog::suspend("SystemWeapon", __LINE__, std::string("weapon.isObject()"));
  if (particleSystem < 0) ErrorLog::suspend("SystemWeapon", __LINE__, std::string("psID >= 0"));
}

}  // namespace

// The two locals only hold initial values until popParticleRegistration() fills them through its
// references.
void SystemWeapon::sys_registerProjectileParticles(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  VmData weapon;
  int particleSystem = 0;
  popParticleRegistration(ops, weapon, particleSystem);
  ProjectileManager::getInstance()->registerProjectileParticles(weapon, particleSystem);
}

// Takes the same two arguments in the same order as the projectile registration; the manager's
// method differs.
void SystemWeapon::sys_registerExplosionParticles(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  VmData weapon;
  int particleSystem = 0;
  popParticleRegistration(ops, weapon, particleSystem);
  ProjectileManager::getInstance()->registerExplosionParticles(weapon, particleSystem);
}

// Of the handlers here, the only one that hands the manager the calling machine as well.
void SystemWeapon::sys_registerSlowProjectile(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData weapon = ops.pop();
  const VmData projectile = ops.pop();
  ProjectileManager::getInstance()->registerSlowProjectile(vm, weapon, projectile);
}

void SystemWeapon::sys_registerExplosionHandler(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData weapon = ops.pop();
  const VmData handler = ops.pop();
  ProjectileManager::getInstance()->registerExplosionHandler(weapon, handler);
}

void SystemWeapon::sys_fireSlowProjectile(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData weapon = ops.pop();
  const ObjectID startingID = ops.popInt();
  ProjectileManager::getInstance()->fireSlowProjectile(weapon, startingID, kNormalSpeed);
}

// Pops weapon, starting ID and multiplier in that order. A multiplier of 1.0 makes the same
// manager call as sys_fireSlowProjectile().
void SystemWeapon::sys_fireSlowProjectileWithVelocity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData weapon = ops.pop();
  const ObjectID startingID = ops.popInt();
  const float velocityMultiplier = ops.popFloat();
  ProjectileManager::getInstance()->fireSlowProjectile(weapon, startingID, velocityMultiplier);
}
