#ifndef QV_TESTS_WORLD_WORLDSYSTEMREGISTRY_H
#define QV_TESTS_WORLD_WORLDSYSTEMREGISTRY_H

#include "vm/SystemClassRegistry.h"

// The system classes the world's scripted objects are made with, each bound
// to an empty function table, in place of the script bindings' registry:
// "ScenarioSystemObject", "VehicleSystemObject" and
// "PhysicalComponentSystemObject". The stand-in ICE classes of those names
// are in ice/prelude/. Installed for the life of the object; the one
// installed before comes back afterwards.
class WorldSystemRegistry : public SystemClassRegistry {
public:
  WorldSystemRegistry();
  WorldSystemRegistry(const WorldSystemRegistry&) = delete;
  WorldSystemRegistry& operator=(const WorldSystemRegistry&) = delete;
  ~WorldSystemRegistry() override;

  bool hasFunctionTable(const std::string& className) const override;
  int getSpecifierFromSystemClassName(const std::string& className) const override;
  const NativeFunctionTable* getFunctionTable(int accessSpecifier) const override;

private:
  NativeFunctionTable mEmpty;
  SystemClassRegistry* mPrevious;
};

#endif
