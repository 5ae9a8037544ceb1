#ifndef QV_TESTS_FUZZ_WIRINGDOCUMENTCATALOG_H
#define QV_TESTS_FUZZ_WIRINGDOCUMENTCATALOG_H

// The catalogue the wiring document target reads vehicles against: the
// wiring entries' catalogue (Timer, Dot 1 x 1, Bar 3 x 1) and a second logic
// component, Relay. Its seed writer adds logic classes of its own, or
// replaces one, to save vehicles that the target then finds obsolete.

#include "WiringCatalog.h"

#include <map>
#include <memory>
#include <string>

namespace qvfuzz {

class WiringDocumentCatalog : public WiringCatalog {
public:
  WiringDocumentCatalog() { addLogic("Relay", "gate/b/c/1/0/1 label/s/t/x", "Open Close"); }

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

private:
  std::map<std::string, std::unique_ptr<LogicalProxy>> mLogic;
};

}  // namespace qvfuzz

#endif
