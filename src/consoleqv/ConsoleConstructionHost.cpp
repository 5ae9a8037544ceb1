/*
 * Supplies the host that answers while vehicle construction is absent: its factories and chassis
 * call give null bricks, so callers must check for null. Each source of bricks keeps its own flag,
 * so its absence is logged once and repeated calls stay quiet.
 */
#include "consoleqv/ConsoleConstructionHost.h"

#include "util/ErrorLog.h"

namespace {

// Logs its line the first time each kind of call reaches it.
void notInstalled(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  ErrorLog::printError("ConsoleConstructionHost: vehicle construction is not installed; %s.\n", what);
}

class NoBricks : public BrickFactory {
public:
  explicit NoBricks(const char* kind) : mKind(kind) {}
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>&) override { return made(); }
  RCPtr<HoloBrick> createFromFile(const std::string&) override { return made(); }

private:
  // Both creators share this flag: a proxy request followed by a file request on one factory logs
  // one line, while another factory still logs its own.
  RCPtr<HoloBrick> made() {
    notInstalled(mLogged, mKind);
    return RCPtr<HoloBrick>();
  }
  const char* mKind;
  bool mLogged = false;
};

class NeutralConstructionHost : public ConsoleConstructionHost {
public:
  BrickFactory& logicalFactory() override { return mLogical; }
  BrickFactory& physicalFactory() override { return mPhysical; }
  BrickFactory& vehicleFactory() override { return mVehicle; }
  RCPtr<HoloBrick> createChassisBrick(const std::string&) override {
    notInstalled(mChassisLogged, "no chassis bricks");
    return RCPtr<HoloBrick>();
  }

private:
  NoBricks mLogical{"no logical bricks"};
  NoBricks mPhysical{"no physical bricks"};
  NoBricks mVehicle{"no vehicle bricks"};
  bool mChassisLogged = false;
};

}  // namespace

ConsoleConstructionHost::~ConsoleConstructionHost() = default;

ConsoleConstructionHost& ConsoleConstructionHost::neutral() {
  // Lives until the process ends, and so do its flags.
  static NeutralConstructionHost neutral;
  return neutral;
}
