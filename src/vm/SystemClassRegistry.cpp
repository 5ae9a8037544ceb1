#include "vm/SystemClassRegistry.h"

namespace {
SystemClassRegistry* gInstalled = nullptr;
}

SystemClassRegistry::~SystemClassRegistry() {
  if (gInstalled == this) gInstalled = nullptr;
}

SystemClassRegistry* SystemClassRegistry::installed() { return gInstalled; }

SystemClassRegistry* SystemClassRegistry::install(SystemClassRegistry* registry) {
  SystemClassRegistry* previous = gInstalled;
  gInstalled = registry;
  return previous;
}
