// The wire-defaults rules (text/wiredefaults.txt in the game folder): the
// bytes are the rule file. The table is loaded as the wiring panel loads
// it, must hold at most one rule a line, and is then applied to one new
// wire between two logic components, as a tile drag makes it.

#include "FuzzSupport.h"

#include "assets/AssetTree.h"
#include "construction/WireDefaults.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WiringState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "wire defaults fuzz: %s\n", what);
  std::abort();
}

LogicalProxy fixture(const char* className, const char* properties, const char* events) {
  LogicalProxy proxy;
  proxy.setClassName(className);
  proxy.setName(className);
  proxy.setPropertyStrings(properties);
  proxy.setEventNames(events);
  proxy.assignNewID();
  return proxy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  AssetTree::getInstance()->setProgramDirectory(qvfuzz::scratchFolder());
  qvfuzz::writeScratchFile(WireDefaults::kFileName, data, size);
  WireDefaults rules;
  const size_t lines = static_cast<size_t>(std::count(data, data + size, static_cast<uint8_t>('\n'))) + 1;
  if (rules.size() > lines) broken("more rules than lines");
  if (rules.current() != rules.end()) broken("a rule is current after loading");
  if (rules.size() > 0) qvfuzz::reachedReader();

  WiringState state;
  const LogicalProxy* timer =
      state.addLogicComponent(fixture("Timer", "period/f/s/1/0/10 running/b/c/1/0/1 count/i/r", "Tick Done"));
  const int timerID = timer->getID();
  const LogicalProxy* relay = state.addLogicComponent(fixture("Relay", "gate/b/c/1/0/1 label/s/t/x", "Open Close"));
  const LogicalProxy* source = static_cast<const LogicalProxy*>(state.getProxyByID(timerID));
  for (int round = 0; round < 2; ++round) {
    LogicalWire* wire = state.addWire(source->getID(), relay->getID(), LogicalWire::kSet);
    WireDefaults::applyBuiltInChoices(*wire, *source, *relay);
    rules.applyRules(*wire, *source, *relay);
    if (wire->getWireType() != LogicalWire::kCopy && !wire->getSourceProp().empty()) {
      broken("a set wire kept a source property");
    }
    if (!wire->getSourceEvent().empty() && source->getEventIndex(wire->getSourceEvent()) < 0) {
      broken("the wire fires an event the source lacks");
    }
    if (!wire->getDestProp().empty() && relay->findProperty(wire->getDestProp()) == nullptr) {
      broken("the wire names a property the destination lacks");
    }
    if (rules.current() != rules.end() && rules.ruleText(rules.current()).empty()) broken("a rule without text");
    wire->setName(state.makeUniqueWireName("Wire1"));
  }
  return 0;
}
