#ifndef QV_TESTS_WORLD_WORLDSYSTEMREGISTRY_H
#define QV_TESTS_WORLD_WORLDSYSTEMREGISTRY_H

#include "vm/SystemClassRegistry.h"

#include <map>
#include <string>
#include <vector>

// The system classes the world's scripted objects are made with, in place
// of the script bindings' registry: "ScenarioSystemObject",
// "VehicleSystemObject" and "PhysicalComponentSystemObject". The stand-in
// ICE classes of those names are in ice/prelude/. Their methods are bound to
// natives that do what the built-ins will do:
//   VehicleSystemObject.addComponent(c)    ComponentHolder::addComponent
//   .placePhysicalComponent(c, x, y, f)    facing 1 'w', 2 's', 3 'e', else 'n'
//   ScenarioSystemObject.loadScenarioVehicle(file, team, slot)
//                                          Arena::loadVehicle on the caller
// and to test hooks that read and fill the plan below. Installed for the
// life of the object; the one installed before comes back afterwards.
class WorldSystemRegistry : public SystemClassRegistry {
public:
  // What the vehicle fixtures ask for, and what their components reported
  // when their vehicle died.
  struct VehiclePlan {
    std::string chassisName = "HoverTest";
    std::map<std::string, int> settings;
    struct Death {
      int component;
      bool chassisPresent;
      bool machinePresent;
    };
    std::vector<Death> deaths;
  };
  static VehiclePlan& plan();

  WorldSystemRegistry();
  WorldSystemRegistry(const WorldSystemRegistry&) = delete;
  WorldSystemRegistry& operator=(const WorldSystemRegistry&) = delete;
  // The plan goes back to its defaults.
  ~WorldSystemRegistry() override;

  bool hasFunctionTable(const std::string& className) const override;
  int getSpecifierFromSystemClassName(const std::string& className) const override;
  const NativeFunctionTable* getFunctionTable(int accessSpecifier) const override;

private:
  SystemClassRegistry* mPrevious;
};

#endif
