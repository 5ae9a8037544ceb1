/*
 * Forwards both static look-ups to the installed catalogue, testing for null first so they can be
 * called before start-up installs one.
 */
#include "wiring/ComponentCatalog.h"

ComponentCatalog::~ComponentCatalog() = default;

const ComponentProxy* ComponentCatalog::lookupProxy(const std::string& className) {
  return installed() != nullptr ? installed()->findProxy(className) : nullptr;
}

const PhysicalProxy* ComponentCatalog::lookupPhysicalProxy(const std::string& className) {
  return installed() != nullptr ? installed()->findPhysicalProxy(className) : nullptr;
}
