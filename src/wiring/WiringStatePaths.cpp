// Where a vehicle's files are (its document, source and class below the
// asset tree's root), and a vehicle read from its compiled class.

#include "wiring/WiringState.h"

#include "assets/AssetTree.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "wiring/IceName.h"
#include "wiring/VehicleMachineInfo.h"
#include "wiring/WiringDocument.h"
#include "wiring/MatchFacts.h"

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kSourceExtension = ".ice";
constexpr const char* kClassExtension = ".vmf";

// A refused (empty) path stays empty.
std::string withExtension(const std::string& base, const char* extension) {
  return base.empty() ? base : base + extension;
}

}  // namespace

// An empty program directory becomes ".", so joined paths stay relative to the working directory.
// With an empty root, the "/" added by callers would turn them into absolute paths.
std::string WiringState::rootDirectory() {
  const std::string& root = AssetTree::getInstance()->getProgramDirectory();
  return root.empty() ? "." : root;
}

// The two parts are judged differently: an empty name is refused, while an empty user passes.
// Every path getter goes through this check before anything is joined.
bool WiringState::checkPathNames(const std::string& name, const std::string& user) const {
  if (name.empty() || !isIceIdentifier(name)) {
    ErrorLog::printError("WiringState: %s can't be part of a vehicle path\n", name.c_str());
    return false;
  }
  if (!user.empty() && !isIceIdentifier(user)) {
    ErrorLog::printError("WiringState: %s can't be part of a vehicle path\n", user.c_str());
    return false;
  }
  return true;
}

// The result has no extension and no root: name "Foo" for user "bar" gives kVehiclesFolder
// followed by "/bar/Foo". A refused name or user gives an empty string, which callers must treat
// as "no path".
std::string WiringState::getVehicleBasePath(const std::string& name) const {
  const std::string user = MatchFacts::currentUserName();
  if (!checkPathNames(name, user)) return std::string();
  return std::string(kVehiclesFolder) + "/" + user + "/" + name;
}

std::string WiringState::getICEPath(const std::string& name) const {
  return withExtension(getVehicleBasePath(name), kSourceExtension);
}

std::string WiringState::getVMFPath(const std::string& name) const {
  return withExtension(getVehicleBasePath(name), kClassExtension);
}

// The empty case is kept apart because root + "/" + "" would name the root directory itself.
std::string WiringState::getFullBasePath(const std::string& name) const {
  const std::string base = getVehicleBasePath(name);
  return base.empty() ? base : rootDirectory() + "/" + base;
}

std::string WiringState::getFullICEPath(const std::string& name) const {
  return withExtension(getFullBasePath(name), kSourceExtension);
}

std::string WiringState::getFullVMFPath(const std::string& name) const {
  return withExtension(getFullBasePath(name), kClassExtension);
}

// The class is current when it is not older than the document, so equal times count as current. A
// missing class file gives false.
bool WiringState::hasCurrentClassFile() const {
  const std::string base = getFullBasePath();
  if (base.empty()) return false;
  std::error_code failed;
  const auto classTime = std::filesystem::last_write_time(withExtension(base, kClassExtension), failed);
  if (failed) return false;
  // The error_code overload reports a missing file through failed instead of throwing, and it
  // clears failed on success, so the variable can be reused here.
  const auto documentTime = std::filesystem::last_write_time(base + WiringDocument::kExtension, failed);
  // Without a document there is nothing newer to build from.
  return failed || !(classTime < documentTime);
}

// The path must split into at least four parts, since the third and fourth are read unchecked. The
// X run is the placeholder form that mkstemps fills in, with the last part kept as suffix.
std::string WiringState::makeSnapshotPath(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  return ErrorLog::formatString("%s/%sXXXXXX%s", vesk_getprefsdir(), parts[2].c_str(), parts[3].c_str());
}

bool WiringState::loadFromVehicle(VMProxy& proxy) {
  VirtualMachine* vm = proxy.getVM();
  VehicleMachineInfo* info = VehicleMachineInfo::installed();
  std::string chassisClass;
  if (vm == nullptr || info == nullptr || !info->describeVehicle(*vm, chassisClass)) {
    ErrorLog::printError("WiringState::loadFromVehicle(%s): not a vehicle\n",
                         vm != nullptr ? vm->getName().c_str() : "");
    mState = Invalid;
    mSourceCurrent = false;
    mBuilt = false;
    mBuildFailed = false;
    return false;
  }
  // From here on the state already carries the vehicle's name and chassis, even if a later step
  // leaves it Invalid.
  mName = vm->getName();
  mExtends = chassisClass;
  mDebugging = false;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
  // A vehicle whose getDescription call fails keeps the description already held.
  const ICEfunc<std::string> description(vm, nullptr, "getDescription");
  if (description.succeeded()) mDescription = description.getResult();
  std::string path = vm->getVMFName();
  // An empty name or one ending in ")" is not taken as a file path, so nothing is loaded.
  if (path.empty() || path.back() == ')') {
    mState = Invalid;
    return false;
  }
  if (path[0] != '/') path = rootDirectory() + "/" + path;
  std::vector<std::string> parts;
  splitPath(path, parts);
  std::ostringstream dropped;
  // The fourth part is left off the path. Whatever load writes to the stream is discarded on
  // return.
  const bool ok = load(parts[0] + parts[1] + parts[2], dropped);
  mState = ok ? Clean : Invalid;
  return ok;
}
