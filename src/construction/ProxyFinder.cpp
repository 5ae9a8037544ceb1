/*
 * Turns a component class name into its prototype by building the brick's name, looking that up in
 * the component tree and asking the brick.
 */
#include "construction/ProxyFinder.h"

#include "construction/LogCompBrick.h"
#include "construction/PhysCompBrick.h"
#include "gui/ComponentTree.h"

namespace {

template <class T>
T* findBrick(const char* prefix, const std::string& className) {
  // A brick of another type casts to null, so callers see it as not found.
  return dynamic_cast<T*>(ComponentTree::getInstance()->findComponent(prefix + className));
}

}  // namespace

ProxyFinder& ProxyFinder::getInstance() {
  // Static, so the pointer given to the catalogue stays valid until program exit.
  static ProxyFinder finder;
  return finder;
}

void ProxyFinder::install() { ComponentCatalog::install(&getInstance()); }

const ComponentProxy* ProxyFinder::findProxy(const std::string& className) const {
  ComponentBrick* brick = findBrick<ComponentBrick>(kPhysicalPrefix, className);
  // A class name present under both prefixes resolves to the physical brick.
  if (brick == nullptr) brick = findBrick<ComponentBrick>(kLogicalPrefix, className);
  return brick != nullptr ? brick->getComponentProxy() : nullptr;
}

const PhysicalProxy* ProxyFinder::findPhysicalProxy(const std::string& className) const {
  PhysCompBrick* brick = findBrick<PhysCompBrick>(kPhysicalPrefix, className);
  return brick != nullptr ? brick->getPhysicalProxy() : nullptr;
}

const LogicalProxy* ProxyFinder::findLogicalProxy(const std::string& className) const {
  LogCompBrick* brick = findBrick<LogCompBrick>(kLogicalPrefix, className);
  return brick != nullptr ? brick->getLogicalProxy() : nullptr;
}
