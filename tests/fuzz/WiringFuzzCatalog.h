/*
 * Builds component proxies from property and event strings and answers lookups by class name. The
 * constructor fills two maps, one of physical and one of logic classes, through the same
 * addPhysical and addLogic calls that callers can use later to extend the catalogue. The maps own
 * the proxies, so what a lookup returns is valid only while the catalogue lives and the class is
 * not replaced.
 */
#ifndef QV_TESTS_FUZZ_WIRINGFUZZCATALOG_H
#define QV_TESTS_FUZZ_WIRINGFUZZCATALOG_H

#include "wiring/ComponentCatalog.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"

#include <map>
#include <memory>
#include <string>

namespace qvfuzz {

// The component catalogue the wiring document target reads against: two
// physical components (footprints 1 x 1 and 3 x 1) and two logic ones. The
// seed writer adds classes of its own, which the target then lacks.
class WiringFuzzCatalog : public ComponentCatalog {
public:
  WiringFuzzCatalog() {
    addPhysical("Gun", 0.05f, "power/f/s/5/0/10 fire/n/n", "Shot Empty");
    addPhysical("Track", 0.15f, "speed/f/s/1/0/5 turn/i/s/0/-9/9", "Stall");
    addLogic("Timer", "delay/f/s/1/0/10 count/i/s/0/0/9 reset/n/n", "Tick Done");
    addLogic("Relay", "gate/b/c/1/0/1 label/s/t/x", "Open Close");
  }

  // A name held by both maps resolves to the physical class; a name in neither gives null.
  const ComponentProxy* findProxy(const std::string& className) const override {
    if (const PhysicalProxy* physical = findPhysicalProxy(className)) return physical;
    auto found = mLogic.find(className);
    return found != mLogic.end() ? found->second.get() : nullptr;
  }
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override {
    auto found = mPhysical.find(className);
    return found != mPhysical.end() ? found->second.get() : nullptr;
  }

  // Adding a name again replaces the entry and destroys the old proxy, so no pointer or reference
  // to it may be used afterwards.
  PhysicalProxy& addPhysical(const std::string& name, float xWidth, const std::string& properties,
                             const std::string& events) {
    auto proxy = std::make_unique<PhysicalProxy>();
    fill(*proxy, name, properties, events);
    proxy->setAttachPointSet(AttachPointSet(xWidth, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    // Taken before the move, which leaves proxy null; the object itself stays where it is on the
    // heap.
    PhysicalProxy& made = *proxy;
    mPhysical[name] = std::move(proxy);
    return made;
  }
  LogicalProxy& addLogic(const std::string& name, const std::string& properties, const std::string& events) {
    auto proxy = std::make_unique<LogicalProxy>();
    fill(*proxy, name, properties, events);
    LogicalProxy& made = *proxy;
    mLogic[name] = std::move(proxy);
    return made;
  }

private:
  static void fill(ComponentProxy& proxy, const std::string& name, const std::string& properties,
                   const std::string& events) {
    proxy.setClassName(name);
    proxy.setName(name);
    proxy.setPropertyStrings(properties);
    proxy.setEventNames(events);
  }

  std::map<std::string, std::unique_ptr<PhysicalProxy>> mPhysical;
  std::map<std::string, std::unique_ptr<LogicalProxy>> mLogic;
};

}  // namespace qvfuzz

#endif
