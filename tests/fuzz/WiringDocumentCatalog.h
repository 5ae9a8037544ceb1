#ifndef QV_TESTS_FUZZ_WIRINGDOCUMENTCATALOG_H
#define QV_TESTS_FUZZ_WIRINGDOCUMENTCATALOG_H

// The catalogue the wiring document target reads vehicles against: the
// wiring entries' catalogue (Timer, Dot 1 x 1, Bar 3 x 1) and a second logic
// component, Relay, and the golden vehicle's Radar (1 x 1) and
// RocketLauncher (3 x 1), so that its document loads whole. Its seed writer adds logic classes of its own, or
// replaces one, to save vehicles that the target then finds obsolete.

#include "WiringCatalog.h"

#include <map>
#include <memory>
#include <string>

namespace qvfuzz {

class WiringDocumentCatalog : public WiringCatalog {
public:
  WiringDocumentCatalog() {
    addLogic("Relay", "gate/b/c/1/0/1 label/s/t/x", "Open Close");
    addPhysical("Radar", 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost");
    addPhysical("RocketLauncher", 0.15f, "aim/f/n", "");
  }

  // Adds a logic class, or replaces one of the same name (Timer included).
  LogicalProxy& addLogic(const std::string& name, const std::string& properties, const std::string& events) {
    auto proxy = std::make_unique<LogicalProxy>();
    proxy->setClassName(name);
    proxy->setName(name);
    proxy->setPropertyStrings(properties);
    proxy->setEventNames(events);
    LogicalProxy& made = *proxy;
    mLogic[name] = std::move(proxy);
    return made;
  }

  const ComponentProxy* findProxy(const std::string& className) const override {
    if (const PhysicalProxy* physical = findPhysicalProxy(className)) return physical;
    auto found = mLogic.find(className);
    return found != mLogic.end() ? found->second.get() : WiringCatalog::findProxy(className);
  }
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override {
    auto found = mPhysical.find(className);
    return found != mPhysical.end() ? found->second.get() : WiringCatalog::findPhysicalProxy(className);
  }

private:
  // A physical class xWidth wide and one cell (0.05) deep.
  void addPhysical(const std::string& name, float xWidth, const std::string& properties, const std::string& events) {
    auto proxy = std::make_unique<PhysicalProxy>();
    proxy->setClassName(name);
    proxy->setName(name);
    proxy->setPropertyStrings(properties);
    proxy->setEventNames(events);
    proxy->setAttachPointSet(AttachPointSet(xWidth, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    proxy->setWeight(5);
    mPhysical[name] = std::move(proxy);
  }

  std::map<std::string, std::unique_ptr<LogicalProxy>> mLogic;
  std::map<std::string, std::unique_ptr<PhysicalProxy>> mPhysical;
};

}  // namespace qvfuzz

#endif
