#ifndef QV_WIRING_COMPONENTCATALOG_H
#define QV_WIRING_COMPONENTCATALOG_H

#include "util/HostSlot.h"

#include <string>

class ComponentProxy;
class PhysicalProxy;

// The catalogue of component prototypes, as the wiring reads it back: the
// loaders find the prototype of a stored component's class through it. The
// catalogue itself (the component bricks of the construction screens) lies
// above the wiring, so it implements this interface and start-up installs
// it with one call. With none installed every look-up answers null, so
// every stored component reads as vanished.
class ComponentCatalog : public util::HostSlot<ComponentCatalog> {
public:
  ComponentCatalog() = default;
  ComponentCatalog(const ComponentCatalog&) = delete;
  ComponentCatalog& operator=(const ComponentCatalog&) = delete;
  virtual ~ComponentCatalog();

  // The prototype of the class: the physical one first, then the logical
  // one; null when there is neither.
  virtual const ComponentProxy* findProxy(const std::string& className) const = 0;
  // The physical prototype of the class only, or null.
  virtual const PhysicalProxy* findPhysicalProxy(const std::string& className) const = 0;

  // Look-ups through the installed catalogue; null when none is installed.
  static const ComponentProxy* lookupProxy(const std::string& className);
  static const PhysicalProxy* lookupPhysicalProxy(const std::string& className);
};

#endif
