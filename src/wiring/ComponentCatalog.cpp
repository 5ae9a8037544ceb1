#include "wiring/ComponentCatalog.h"

namespace {
ComponentCatalog* gInstalled = nullptr;
}

ComponentCatalog::~ComponentCatalog() {
  if (gInstalled == this) gInstalled = nullptr;
}

ComponentCatalog* ComponentCatalog::install(ComponentCatalog* catalog) {
  ComponentCatalog* previous = gInstalled;
  gInstalled = catalog;
  return previous;
}

ComponentCatalog* ComponentCatalog::installed() {
  return gInstalled;
}

const ComponentProxy* ComponentCatalog::lookupProxy(const std::string& className) {
  return gInstalled != nullptr ? gInstalled->findProxy(className) : nullptr;
}

const PhysicalProxy* ComponentCatalog::lookupPhysicalProxy(const std::string& className) {
  return gInstalled != nullptr ? gInstalled->findPhysicalProxy(className) : nullptr;
}
