#include "WorldSystemRegistry.h"

namespace {

struct SystemClass {
  const char* name;
  int specifier;
};
const SystemClass kClasses[] = {
    {"ScenarioSystemObject", 8}, {"VehicleSystemObject", 16}, {"PhysicalComponentSystemObject", 32}};

}  // namespace

WorldSystemRegistry::WorldSystemRegistry() : mPrevious(install(this)) {}

WorldSystemRegistry::~WorldSystemRegistry() { install(mPrevious); }

bool WorldSystemRegistry::hasFunctionTable(const std::string& className) const {
  return getSpecifierFromSystemClassName(className) != 0;
}

int WorldSystemRegistry::getSpecifierFromSystemClassName(const std::string& className) const {
  for (const SystemClass& known : kClasses) {
    if (className == known.name) return known.specifier;
  }
  return 0;
}

const NativeFunctionTable* WorldSystemRegistry::getFunctionTable(int accessSpecifier) const {
  for (const SystemClass& known : kClasses) {
    if (accessSpecifier == known.specifier) return &mEmpty;
  }
  return nullptr;
}
