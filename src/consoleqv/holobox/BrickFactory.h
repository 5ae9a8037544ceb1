#ifndef QV_CONSOLEQV_HOLOBOX_BRICKFACTORY_H
#define QV_CONSOLEQV_HOLOBOX_BRICKFACTORY_H

#include "consoleqv/holobox/HoloBrick.h"
#include "util/RCPtr.h"
#include "vm/VMProxy.h"

#include <string>

// Makes the bricks of one kind for a holo box, from a class proxy or a
// compiled class file path. A factory keeps no state; null is an answer
// (no brick could be made).
class BrickFactory {
public:
  virtual ~BrickFactory() = default;
  virtual RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) = 0;
  virtual RCPtr<HoloBrick> createFromFile(const std::string& path) = 0;
};

#endif
