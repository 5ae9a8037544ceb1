#ifndef QV_CONSTRUCTION_PROXYFINDER_H
#define QV_CONSTRUCTION_PROXYFINDER_H

#include "wiring/ComponentCatalog.h"

#include <string>

class LogicalProxy;

// The catalogue of component classes: the component bricks of the two
// parts holo boxes, which name them "PhysicalBrick." and "LogicalBrick."
// followed by the class name. A class's prototype is the one its brick
// holds, found through the component tree; the pointers stay valid while
// the brick lives. Before the holo boxes are filled every look-up is null.
class ProxyFinder : public ComponentCatalog {
public:
  static constexpr const char* kPhysicalPrefix = "PhysicalBrick.";
  static constexpr const char* kLogicalPrefix = "LogicalBrick.";

  // The one finder, made on first use.
  static ProxyFinder& getInstance();
  // Installs the finder as the wiring's catalogue (start-up does this).
  static void install();

  // The physical brick's prototype, else the logical one's, else null.
  const ComponentProxy* findProxy(const std::string& className) const override;
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override;
  const LogicalProxy* findLogicalProxy(const std::string& className) const;
};

#endif
