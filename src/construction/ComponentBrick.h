#ifndef QV_CONSTRUCTION_COMPONENTBRICK_H
#define QV_CONSTRUCTION_COMPONENTBRICK_H

#include "construction/HoloBoxBrick.h"

class ComponentProxy;

// A brick of a component class: it keeps the class's catalogue prototype,
// from which placed components are copied.
class ComponentBrick : public HoloBoxBrick {
public:
  ComponentBrick() = default;
  ComponentBrick(const std::string& sourceName, const std::string& systemObjectName)
      : HoloBoxBrick(sourceName, systemObjectName) {}
  explicit ComponentBrick(const RCPtr<VMProxy>& proxy) : HoloBoxBrick(proxy) {}

  virtual ComponentProxy* getComponentProxy() = 0;
};

#endif
