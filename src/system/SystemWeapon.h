#ifndef QV_SYSTEM_SYSTEMWEAPON_H
#define QV_SYSTEM_SYSTEMWEAPON_H

class VirtualMachine;

// The weapon built-ins: a weapon component tells the world's projectile
// manager what its class fires, which particle systems its shots carry and
// leave behind, which handlers run at an explosion, and fires. Everything
// is filed under the weapon's class name by the manager; these only pass
// the values on and push nothing.
class SystemWeapon {
public:
  static void sys_registerProjectileParticles(VirtualMachine& vm);
  static void sys_registerExplosionParticles(VirtualMachine& vm);
  static void sys_registerSlowProjectile(VirtualMachine& vm);
  static void sys_registerExplosionHandler(VirtualMachine& vm);
  static void sys_fireSlowProjectile(VirtualMachine& vm);
  static void sys_fireSlowProjectileWithVelocity(VirtualMachine& vm);
};

#endif
