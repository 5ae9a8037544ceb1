#include "construction/ConstructionInstall.h"

#include "consoleqv/Console.h"
#include "construction/DragCursor.h"
#include "construction/PhysCompBrick.h"
#include "construction/VehicleBrick.h"
#include "construction/VehiclePreview.h"
#include "util/ErrorLog.h"

namespace {

class PhysCompBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new PhysCompBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override { return RCPtr<HoloBrick>(new PhysCompBrick(path)); }
};

class VehicleBrickFactory : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override {
    return RCPtr<HoloBrick>(new VehicleBrick(proxy));
  }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override { return RCPtr<HoloBrick>(new VehicleBrick(path)); }
};

// Logic bricks are made by the wiring panel's side of construction; until
// it is installed, none (one line the first time).
class NoLogicalBricks : public BrickFactory {
public:
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>&) override { return none(); }
  RCPtr<HoloBrick> createFromFile(const std::string&) override { return none(); }

private:
  RCPtr<HoloBrick> none() {
    if (!mLogged) ErrorLog::printError("ConstructionBrickHost: no logical bricks yet.\n");
    mLogged = true;
    return RCPtr<HoloBrick>();
  }
  bool mLogged = false;
};

}  // namespace

struct ConstructionBrickHost::Factories {
  NoLogicalBricks logical;
  PhysCompBrickFactory physical;
  VehicleBrickFactory vehicle;
};

ConstructionBrickHost::ConstructionBrickHost() : mFactories(new Factories) {}

ConstructionBrickHost::~ConstructionBrickHost() { delete mFactories; }

BrickFactory& ConstructionBrickHost::logicalFactory() { return mFactories->logical; }
BrickFactory& ConstructionBrickHost::physicalFactory() { return mFactories->physical; }
BrickFactory& ConstructionBrickHost::vehicleFactory() { return mFactories->vehicle; }

VehiclePreviewView* ConstructionBrickHost::createVehiclePreview(float scaling) { return new VehiclePreview(scaling); }

RCPtr<HoloBrick> ConstructionBrickHost::createChassisBrick(const std::string& path) {
  RCPtr<HoloBrick> brick(new ChassisBrick(path));
  if (!brick->hasProxy()) return RCPtr<HoloBrick>();
  return brick;
}

namespace construction {

void drawDragCursor() { DragCursor::getInstance()->draw(); }

void install() {
  // Lives to the end of the program, as the holo boxes that ask it do.
  static ConstructionBrickHost* const host = new ConstructionBrickHost;
  ConsoleConstructionHost::install(host);
  Console::setDragCursorDrawer(drawDragCursor);
}

}  // namespace construction
