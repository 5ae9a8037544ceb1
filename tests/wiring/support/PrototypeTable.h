#ifndef QV_TESTS_WIRING_SUPPORT_PROTOTYPETABLE_H
#define QV_TESTS_WIRING_SUPPORT_PROTOTYPETABLE_H

#include "wiring/ComponentCatalog.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"

#include <map>
#include <memory>
#include <string>

namespace qvtest {

// A component catalogue of prototypes the test describes, installed for its
// lifetime (the one installed before comes back afterwards). Prototypes are
// filled as the catalogue bricks fill them: class name, description, the
// blank-separated property descriptions and event names, cost; a physical
// one also gets a footprint, a weight and a model name. The returned
// prototype may be changed further by the test.
class PrototypeTable : public ComponentCatalog {
public:
  PrototypeTable();
  ~PrototypeTable() override;

  LogicalProxy& addLogical(const std::string& className, const std::string& properties = "",
                           const std::string& events = "");
  // A footprint of the given widths centred at the origin.
  PhysicalProxy& addPhysical(const std::string& className, float xWidth, float yWidth,
                             const std::string& properties = "", const std::string& events = "", int weight = 0,
                             const std::string& model = "");
  // The class vanishes from the catalogue (both kinds).
  void remove(const std::string& className);

  const ComponentProxy* findProxy(const std::string& className) const override;
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override;

  // How often each look-up was asked.
  int proxyLookups() const { return mProxyLookups; }
  int physicalLookups() const { return mPhysicalLookups; }

private:
  void fill(ComponentProxy& proxy, const std::string& className, const std::string& properties,
            const std::string& events);

  ComponentCatalog* mPrevious;
  std::map<std::string, std::unique_ptr<PhysicalProxy>> mPhysical;
  std::map<std::string, std::unique_ptr<LogicalProxy>> mLogical;
  mutable int mProxyLookups = 0;
  mutable int mPhysicalLookups = 0;
};

}  // namespace qvtest

#endif
