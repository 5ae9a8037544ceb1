#include "construction/BrickFactories.h"

#include "construction/ChassisBrick.h"
#include "construction/LogCompBrick.h"
#include "construction/PhysCompBrick.h"
#include "construction/VehicleBrick.h"
#include "vm/VirtualMachine.h"

namespace {

// The bricks of a component kind: only of classes whose init takes the
// kind's system object.
template <class Brick>
class ComponentBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override { return RCPtr<HoloBrick>(new Brick(proxy)); }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override {
    if (!VirtualMachine::classFileTakesSystemObject(path, Brick::kSystemObject)) return RCPtr<HoloBrick>();
    return RCPtr<HoloBrick>(new Brick(path));
  }
};

class LogCompBrickFactory : public ComponentBrickFactory<LogCompBrick> {};
class PhysCompBrickFactory : public ComponentBrickFactory<PhysCompBrick> {};

class VehicleBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new VehicleBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override { return RCPtr<HoloBrick>(new VehicleBrick(path)); }
};

}  // namespace

namespace construction {

// The factories keep no state: one of each serves every box, to the end of
// the program.
BrickFactory& logicalBricks() {
  static BrickFactory* const factory = new LogCompBrickFactory;
  return *factory;
}

BrickFactory& physicalBricks() {
  static BrickFactory* const factory = new PhysCompBrickFactory;
  return *factory;
}

BrickFactory& vehicleBricks() {
  static BrickFactory* const factory = new VehicleBrickFactory;
  return *factory;
}

RCPtr<HoloBrick> makeChassisBrick(const std::string& path) {
  RCPtr<HoloBrick> brick(new ChassisBrick(path));
  if (!brick->hasProxy()) return RCPtr<HoloBrick>();
  return brick;
}

}  // namespace construction
