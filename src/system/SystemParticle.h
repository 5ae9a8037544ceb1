#ifndef QV_SYSTEM_SYSTEMPARTICLE_H
#define QV_SYSTEM_SYSTEMPARTICLE_H

#include <string>
#include <vector>

class VirtualMachine;

namespace math {
class Position;
}

// The particle built-ins: particle systems of the engine's registry addressed
// by ID, their five components replaced from description strings, and
// ready-made effects (compiled classes in "include" whose names hold
// "effect") spawned on a spare machine.
class SystemParticle {
public:
  static void sys_createParticleSystem(VirtualMachine& vm);
  static void sys_deleteParticleSystem(VirtualMachine& vm);
  static void sys_setGenerator(VirtualMachine& vm);
  static void sys_setDrawer(VirtualMachine& vm);
  static void sys_setMover(VirtualMachine& vm);
  static void sys_setForger(VirtualMachine& vm);
  static void sys_setKiller(VirtualMachine& vm);
  static void sys_setMaxParticles(VirtualMachine& vm);
  static void sys_particlesSetTemporary(VirtualMachine& vm);
  static void sys_particlesSetLifetime(VirtualMachine& vm);
  static void sys_particlesSetSourcePosition(VirtualMachine& vm);
  static void sys_particlesAttachToID(VirtualMachine& vm);
  static void sys_particlesAttachToIDWithOffset(VirtualMachine& vm);
  static void sys_particlesTurnOff(VirtualMachine& vm);
  static void sys_particlesTurnOn(VirtualMachine& vm);
  static void sys_spawnEffect(VirtualMachine& vm);
  static void sys_spawnEffectAtPosition(VirtualMachine& vm);

  // Spawns the effect on the object / at the position; true when an effect
  // file matched the file pattern, whether or not it loaded.
  static bool spawnEffect(const std::string& fileSpec, int objectID, const math::Position& localOffset,
                          float lifetime);
  static bool spawnEffectAtPosition(const std::string& fileSpec, const math::Position& worldPos, float lifetime);
  // One of the catalogue's effect files whose lower-cased name holds the
  // lower-cased spec, chosen at random; false when none does.
  static bool resolveEffectFile(const std::string& fileSpec, std::string& fileName);

private:
  static const std::vector<std::string>& effectCatalogue();
  // The class files of the effect folder, whose name ignores letter case.
  static std::vector<std::string> effectDirectoryFiles();
};

#endif
