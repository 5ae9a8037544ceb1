/*
 * Answers component look-ups during a test from prototypes the test has added. The table installs
 * itself on construction and puts the previous catalogue back on destruction, so nested tables
 * must end in reverse order.
 */
#include "wiring/support/PrototypeTable.h"

#include "wiring/AttachPointSet.h"

namespace qvtest {

// mPrevious is the first member, so install receives this table before its maps exist; no look-up
// may happen until construction is done.
PrototypeTable::PrototypeTable() : mPrevious(ComponentCatalog::install(this)) {}

PrototypeTable::~PrototypeTable() {
  ComponentCatalog::install(mPrevious);
}

void PrototypeTable::fill(ComponentProxy& proxy, const std::string& className, const std::string& properties,
                          const std::string& events) {
  proxy.setClassName(className);
  proxy.setName(className);
  proxy.setDescription("The " + className + ".");
  proxy.setTextureName(className + ".tga");
  proxy.setPropertyStrings(properties);
  proxy.setEventNames(events);
}

LogicalProxy& PrototypeTable::addLogical(const std::string& className, const std::string& properties,
                                         const std::string& events) {
  auto proxy = std::make_unique<LogicalProxy>();
  fill(*proxy, className, properties, events);
  // The reference is taken before the move empties the pointer. It stays good until the class is
  // removed or added again.
  LogicalProxy& made = *proxy;
  mLogical[className] = std::move(proxy);
  return made;
}

PhysicalProxy& PrototypeTable::addPhysical(const std::string& className, float xWidth, float yWidth,
                                           const std::string& properties, const std::string& events, int weight,
                                           const std::string& model) {
  auto proxy = std::make_unique<PhysicalProxy>();
  fill(*proxy, className, properties, events);
  proxy->setAttachPointSet(AttachPointSet(xWidth, yWidth, math::Point(0.0f, 0.0f, 0.0f)));
  proxy->setWeight(weight);
  // Without a model name, class Gun gets Gun.cob.
  proxy->setModelName(model.empty() ? className + ".cob" : model);
  PhysicalProxy& made = *proxy;
  mPhysical[className] = std::move(proxy);
  return made;
}

void PrototypeTable::remove(const std::string& className) {
  mPhysical.erase(className);
  mLogical.erase(className);
}

// A physical prototype wins when both kinds share a class name. Misses are counted as well.
const ComponentProxy* PrototypeTable::findProxy(const std::string& className) const {
  ++mProxyLookups;
  const auto physical = mPhysical.find(className);
  if (physical != mPhysical.end()) return physical->second.get();
  const auto logical = mLogical.find(className);
  return logical != mLogical.end() ? logical->second.get() : nullptr;
}

const PhysicalProxy* PrototypeTable::findPhysicalProxy(const std::string& className) const {
  ++mPhysicalLookups;
  const auto physical = mPhysical.find(className);
  return physical != mPhysical.end() ? physical->second.get() : nullptr;
}

}  // namespace qvtest
