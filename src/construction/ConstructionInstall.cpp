#include "construction/ConstructionInstall.h"

#include "construction/ChassisBrick.h"
#include "construction/DragCursor.h"
#include "construction/LogCompBrick.h"
#include "construction/PhysCompBrick.h"
#include "construction/ProxyFinder.h"
#include "construction/VehicleBrick.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

namespace {

class PhysCompBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new PhysCompBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override {
    if (!VirtualMachine::classFileTakesSystemObject(path, PhysCompBrick::kSystemObject)) return RCPtr<HoloBrick>();
    return RCPtr<HoloBrick>(new PhysCompBrick(path));
  }
};

class VehicleBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new VehicleBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override { return RCPtr<HoloBrick>(new VehicleBrick(path)); }
};

class LogCompBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new LogCompBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override {
    if (!VirtualMachine::classFileTakesSystemObject(path, LogCompBrick::kSystemObject)) return RCPtr<HoloBrick>();
    return RCPtr<HoloBrick>(new LogCompBrick(path));
  }
};

}  // namespace

struct ConstructionBrickHost::Factories {
  LogCompBrickFactory logical;
  PhysCompBrickFactory physical;
  VehicleBrickFactory vehicle;
};

ConstructionBrickHost::ConstructionBrickHost() : mFactories(new Factories) {}

ConstructionBrickHost::~ConstructionBrickHost() { delete mFactories; }

BrickFactory& ConstructionBrickHost::logicalFactory() { return mFactories->logical; }
BrickFactory& ConstructionBrickHost::physicalFactory() { return mFactories->physical; }
BrickFactory& ConstructionBrickHost::vehicleFactory() { return mFactories->vehicle; }

void ConstructionBrickHost::drawDragCursor() { DragCursor::getInstance()->draw(); }

RCPtr<HoloBrick> ConstructionBrickHost::createChassisBrick(const std::string& path) {
  RCPtr<HoloBrick> brick(new ChassisBrick(path));
  if (!brick->hasProxy()) return RCPtr<HoloBrick>();
  return brick;
}

namespace construction {

void install() {
  // Lives to the end of the program, as the holo boxes that ask it do.
  static ConstructionBrickHost* const host = new ConstructionBrickHost;
  ConsoleConstructionHost::install(host);
  ProxyFinder::install();
}

}  // namespace construction
