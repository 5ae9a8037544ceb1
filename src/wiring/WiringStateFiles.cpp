// The wiring state's files: the paths of a vehicle, saving and loading its
// wiring document, and snapshots.

#include "assets/AssetTree.h"
#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "wiring/ComponentProxy.h"
#include "wiring/IceName.h"
#include "wiring/InvalidComponent.h"
#include "wiring/Obsolete.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/VehicleMachineInfo.h"
#include "wiring/WiringKeys.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kVehiclesFolder = "Vehicles";
constexpr const char* kDocumentExtension = ".wst";
constexpr const char* kSourceExtension = ".ice";
constexpr const char* kClassExtension = ".vmf";
// makeSnapshotPath splits this ending off and puts it back behind the XXXXXX.
constexpr const char* kSnapshotExtension = ".snap";
constexpr const char* kCodegenTemplate = "text/codegen.mac";
constexpr mode_t kFolderMode = 0755;

// An empty program directory becomes ".", so that adding "/Vehicles" gives "./Vehicles" below the
// working directory and not "/Vehicles" at the top of the file system.
std::string rootDirectory() {
  const std::string& root = AssetTree::getInstance()->getProgramDirectory();
  return root.empty() ? "." : root;
}

// A refused (empty) path stays empty.
std::string withExtension(const std::string& base, const char* extension) {
  // With the extension added, a refused path would turn into ".ice", which callers testing for
  // empty would take for a real path.
  return base.empty() ? base : base + extension;
}

// The folder, made when it is missing; false, with the reason in error,
// when it cannot be had.
bool ensureFolder(const std::string& path, int& error) {
  // Making the folder first and looking afterwards leaves no gap between a test and the mkdir.
  // Only the last level is made, so the parent has to exist already.
  if (::mkdir(path.c_str(), kFolderMode) == 0) return true;
  error = errno;
  if (error != EEXIST) return false;
  struct stat status {};
  // EEXIST also comes back when a plain file has the name. stat follows links, so a link to a
  // folder is accepted; anything else is reported as ENOTDIR, which tells the player more than
  // "exists".
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
  error = ENOTDIR;
  return false;
}

// The document in the text form of lists, with its line end; false when
// it cannot be printed.
bool printDocument(const Kintrovash::List& document, std::string& text) {
  std::ostringstream out;
  // On failure text keeps what it held, since it is assigned only after the whole document has
  // printed.
  if (!document.print(out)) return false;
  out << '\n';
  text = out.str();
  return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, int& error) {
  return vesk_replacefile(path, bytes, error) == kReplaceDone;
}

// Keeps the class-wide loading state for the length of one read.
class LoadingScope {
public:
  // Remembers the state that was loading before, not just null, so a read started inside another
  // one hands the outer state back when it ends.
  explicit LoadingScope(WiringState* state) : mSaved(WiringState::getLoadingState()) {
    WiringState::setLoadingState(state);
  }
  ~LoadingScope() { WiringState::setLoadingState(mSaved); }
  // A copy would put the saved state back a second time, at the wrong moment.
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

private:
  WiringState* mSaved;
};

// Physical components are stored in "components" too: every entry is noted,
// so that wires to a component whose class has gone still know its class.
void noteStoredComponent(const Kintrovash::List& entry, Obsolete& obsolete) {
  // The results of the look-ups below are not checked, so the values start out defined.
  int id = 0;
  std::string className;
  std::string name;
  entry.getInt(WiringKeys::kId, id);
  entry.getString(WiringKeys::kClass, className);
  entry.getString(WiringKeys::kName, name);
  obsolete.noteStoredComponent(id, className, name);
}

}  // namespace

bool WiringState::checkPathNames(const std::string& name, const std::string& user) const {
  // The name must be there, but an empty user passes: getVehicleBasePath then leaves the user's
  // part blank. Both strings go into the path as they are, so this test has to come before any
  // path is built.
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

std::string WiringState::getVehicleBasePath(const std::string& name) const {
  const std::string user = MatchFacts::currentUserName();
  if (!checkPathNames(name, user)) return std::string();
  // For user "pilot" and name "Tank" this is "Vehicles/pilot/Tank". Without a user it is
  // "Vehicles//Tank", which the system reads as "Vehicles/Tank"; save makes no user folder in that
  // case.
  return std::string(kVehiclesFolder) + "/" + user + "/" + name;
}

std::string WiringState::getICEPath(const std::string& name) const {
  return withExtension(getVehicleBasePath(name), kSourceExtension);
}

std::string WiringState::getVMFPath(const std::string& name) const {
  return withExtension(getVehicleBasePath(name), kClassExtension);
}

std::string WiringState::getFullBasePath(const std::string& name) const {
  const std::string base = getVehicleBasePath(name);
  // The refusal is passed on as an empty string; with the root put in front it would look like a
  // usable path.
  return base.empty() ? base : rootDirectory() + "/" + base;
}

std::string WiringState::getFullICEPath(const std::string& name) const {
  return withExtension(getFullBasePath(name), kSourceExtension);
}

std::string WiringState::getFullVMFPath(const std::string& name) const {
  return withExtension(getFullBasePath(name), kClassExtension);
}

bool WiringState::hasCurrentClassFile() const {
  const std::string base = getFullBasePath();
  if (base.empty()) return false;
  std::error_code failed;
  // The error_code form reports a missing file through failed and does not throw. No class file
  // means there is nothing current.
  const auto classTime = std::filesystem::last_write_time(withExtension(base, kClassExtension), failed);
  if (failed) return false;
  // Only a class strictly older than the document is out of date. Equal times count as current,
  // because a save and its compile can fall within one tick of the file system's clock.
  const auto documentTime = std::filesystem::last_write_time(base + kDocumentExtension, failed);
  // Without a document there is nothing newer to build from.
  return failed || !(classTime < documentTime);
}

// Only the file name and extension of the path are used; its folder is dropped.
// "./Vehicles/pilot/Tank.snap" gives the preferences directory followed by "/TankXXXXXX.snap".
std::string WiringState::makeSnapshotPath(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  return ErrorLog::formatString("%s/%sXXXXXX%s", vesk_getprefsdir(), parts[2].c_str(), parts[3].c_str());
}

// The answer is false in every case, so that a caller can report and fail in one return statement.
// The caller's stream gets the player's message, the log gets its own line.
bool WiringState::saveFailed(const std::string& path, int error, std::ostream& errors) const {
  const char* reason = std::strerror(error);
  errors << XMsg("CANTOPENSAVEFILE", xarg("name", path)).str() << ": " << reason << '\n';
  ErrorLog::printError("WiringState::save() can't save to %s: %s\n", path.c_str(), reason);
  return false;
}

// The document goes to disk first and the source is generated after it. When only the second step
// fails, the answer is false but the state is already Clean, so calling save again does nothing;
// saveAndCompile notices mSourceCurrent being false and generates the source itself.
bool WiringState::save(std::ostream& errors) {
  if (mState != Dirty) {
    ErrorLog::printInfo("WiringState::save() for %s -- not dirty, skipping save\n", mName.c_str());
    return true;
  }
  const std::string base = getVehicleBasePath();
  if (base.empty()) return false;
  ErrorLog::printInfo("WiringState::save() trying to save %s\n", base.c_str());
  const std::string fullBase = getFullBasePath();
  const std::string documentPath = fullBase + kDocumentExtension;
  const std::string user = MatchFacts::currentUserName();
  const std::string folder = rootDirectory() + "/" + kVehiclesFolder;
  int error = 0;
  // ensureFolder makes one level at a time, so the vehicles' folder comes before the user's folder
  // inside it.
  if (!ensureFolder(folder, error) || (!user.empty() && !ensureFolder(folder + "/" + user, error))) {
    return saveFailed(documentPath, error, errors);
  }
  // One list serves both the file and the code template, so the source matches the document just
  // written.
  const Kintrovash::List document = toDictionary();
  std::string text;
  // A document that cannot be printed leaves no system error behind, so EINVAL stands in as the
  // reason.
  if (!printDocument(document, text)) return saveFailed(documentPath, EINVAL, errors);
  if (!replaceFile(documentPath, text, error)) return saveFailed(documentPath, error, errors);
  // Set only once the file is in place: each failure above returns with the state still Dirty, and
  // the next save tries again.
  mState = Clean;
  return generateSource(document, errors);
}

bool WiringState::generateSource(const Kintrovash::List& document, std::ostream& errors) {
  // Both flags fall before the work starts, so every early return leaves them false.
  mSourceCurrent = false;
  mBuilt = false;
  const std::string sourcePath = getFullICEPath();
  std::ostringstream source;
  Kintrovash language;
  // The output is gathered in memory and reaches the disk only after a run that returned 0, so a
  // failed run does not touch the old source.
  if (language.runTemplate(kCodegenTemplate, document, source, errors) != 0) {
    ErrorLog::printError("WiringState::save() got errors generating code to %s\n", sourcePath.c_str());
    return false;
  }
  int error = 0;
  if (!replaceFile(sourcePath, source.str(), error)) return saveFailed(sourcePath, error, errors);
  ErrorLog::printInfo("WiringState::save() successfully saved vehicle to %s\n", sourcePath.c_str());
  // mBuilt stays false here; only a successful compile sets it.
  mSourceCurrent = true;
  return true;
}

bool WiringState::save(std::string& errors) {
  std::ostringstream out;
  const bool result = save(out);
  // Replaces whatever the string held, also when the save succeeded and there is nothing to say.
  errors = out.str();
  return result;
}

namespace {

// The list reader's words for a file that is not there.
const char kNoSuchFile[] = "unable to open file";

}  // namespace

bool WiringState::load(const std::string& basePath, std::ostream& errors) {
  const std::string path = basePath + kDocumentExtension;
  ErrorLog::printInfo("WiringState::load() trying to load %s\n", path.c_str());
  // Invalid until fromDictionary sets Clean, so both failing returns below leave it so. The name,
  // components and wires of the earlier vehicle are still in the members then; callers must go by
  // the state or the result.
  mState = Invalid;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
  Kintrovash::List document;
  std::ostringstream readErrors;
  if (!document.readFile(path, readErrors)) {
    // The reader's own messages name the line; some callers drop the
    // stream, so the log gets them too. A vehicle without a document (a
    // scenario's, say) is no error.
    if (readErrors.str().find(kNoSuchFile) != std::string::npos) {
      // A missing file is told to the caller only and not logged as an error. It is recognised by
      // the reader's message text, so kNoSuchFile has to match those words.
      errors << readErrors.str();
      return false;
    }
    ErrorLog::printError("WiringState::load(%s): the document could not be read:\n%s", path.c_str(),
                         readErrors.str().c_str());
    errors << readErrors.str();
    return false;
  }
  // A read that succeeded may have left messages too, and the caller gets them.
  errors << readErrors.str();
  fromDictionary(document);
  // The file's name is the vehicle's: the compiler looks for that class,
  // and a name written into the file never reaches a path.
  std::vector<std::string> parts;
  // parts[2] is the file name without folder or extension: "Tank" for "./Vehicles/pilot/Tank.wst".
  splitPath(path, parts);
  if (mName != parts[2]) {
    ErrorLog::printWarning("WiringState::load(%s): document names the vehicle %s; using the file's name\n",
                           path.c_str(), mName.c_str());
    mName = parts[2];
  }
  ErrorLog::printInfo("WiringState::load() successfully loaded %s\n", path.c_str());
  // Comes last, because it needs all the components and wires in place.
  remapIDs();
  return true;
}

bool WiringState::loadVehicle(const std::string& name, std::ostream& errors) {
  const std::string base = getFullBasePath(name);
  if (base.empty()) {
    // load is not reached for a refused name, so the state has to be made Invalid here.
    mState = Invalid;
    return false;
  }
  return load(base, errors);
}

bool WiringState::loadVehicle(const std::string& name, std::string& errors) {
  std::ostringstream out;
  const bool result = loadVehicle(name, out);
  errors = out.str();
  return result;
}

// Writes the current state whether Dirty or Clean and changes neither the state nor the vehicle's
// own files. The tag appears only in the log lines, in brackets; null leaves the brackets out as
// well.
bool WiringState::snapshot(const char* tag) {
  const std::string open = tag != nullptr ? " [" : "";
  const std::string text = tag != nullptr ? tag : "";
  const std::string close = tag != nullptr ? "]" : "";
  const std::string fullBase = getFullBasePath();
  const std::string path = fullBase.empty() ? fullBase : makeSnapshotPath(fullBase + kSnapshotExtension);
  std::string bytes;
  int error = 0;
  // The tests run in this order and stop at the first failure, so nothing is written without a
  // path or a printed document.
  if (path.empty() || !printDocument(toDictionary(), bytes) || !replaceFile(path, bytes, error)) {
    ErrorLog::printError("WiringState::snapshot()%s%s%s couldn't save vehicle snapshot to %s\n", open.c_str(),
                         text.c_str(), close.c_str(), path.c_str());
    return false;
  }
  long size = 0;
  // The search below only finds the size for the log line. An absolute path is looked up as it is,
  // a relative one in the preferences directory, the data directory and then as given; the first
  // hit counts, and without one the size is logged as 0.
  std::vector<std::string> candidates;
  if (!path.empty() && path[0] == '/') {
    candidates.push_back(path);
  } else {
    candidates = {std::string(vesk_getprefsdir()) + "/" + path, std::string(vesk_getdatadir()) + "/" + path, path};
  }
  for (const std::string& candidate : candidates) {
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0) {
      size = static_cast<long>(status.st_size);
      break;
    }
  }
  ErrorLog::printInfo("WiringState::snapshot()%s%s%s saved vehicle snapshot to %s (%ld bytes)\n", open.c_str(),
                      text.c_str(), close.c_str(), path.c_str(), size);
  return true;
}

Kintrovash::List WiringState::toDictionary() const {
  Kintrovash::List document;
  if (mDebugging) document.addInt(WiringKeys::kDebugging, 1);
  // User and group are taken from the current match and not from members, and fromDictionary does
  // not read them back.
  document.addString(WiringKeys::kUser, MatchFacts::currentUserName());
  document.addString(WiringKeys::kName, mName);
  document.addString(WiringKeys::kExtends, mExtends);
  document.addString(WiringKeys::kDescription, mDescription);
  document.addString(WiringKeys::kGroup, MatchFacts::currentCategory());
  Kintrovash::List dontCare;
  dontCare.addString(WiringKeys::kUserConst, mUserConst);
  dontCare.addString(WiringKeys::kVehicleData, mVehicleData);
  dontCare.addString(WiringKeys::kUserInit, mUserInit);
  dontCare.addString(WiringKeys::kUserVars, mUserVars);
  document.addList(WiringKeys::kDontCareList, dontCare);
  Kintrovash::List components;
  const int count = getComponentCount();
  for (int i = 0; i < count; ++i) {
    // The component's name is the key of its entry, which is why renameNonIdentifiers runs after
    // each read.
    if (const ComponentProxy* proxy = getProxy(i)) components.addList(proxy->getName(), proxy->toDictionary());
  }
  document.addList(WiringKeys::kComponents, components);
  Kintrovash::List wires;
  for (const LogicalWire& wire : mWireList) wires.addList(wire.getName(), wire.save());
  document.addList(WiringKeys::kWires, wires);
  document.addList(WiringKeys::kGridList, mGridList.toDictionary());
  return document;
}

// Components are read before wires, because checkWire relies on what obsolete has noted about
// them. Damaged or outdated parts are left out and the rest is kept, so the result is true in
// every case.
bool WiringState::fromDictionary(const Kintrovash::List& document) {
  mState = Clean;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
  document.getString(WiringKeys::kName, mName);
  document.getString(WiringKeys::kExtends, mExtends);
  document.getString(WiringKeys::kDescription, mDescription);
  document.getBool(WiringKeys::kDebugging, mDebugging);
  Kintrovash::List dontCare;
  document.getList(WiringKeys::kDontCareList, dontCare);
  dontCare.getString(WiringKeys::kUserConst, mUserConst);
  dontCare.getString(WiringKeys::kVehicleData, mVehicleData);
  dontCare.getString(WiringKeys::kUserInit, mUserInit);
  dontCare.getString(WiringKeys::kUserVars, mUserVars);

  // Lasts to the end of the method, so components, grids and wires are all read with this state as
  // the loading one.
  LoadingScope loading(this);
  Obsolete obsolete;
  mGridList.clear();
  mLogicProxies.clear();
  Kintrovash::List components;
  document.getList(WiringKeys::kComponents, components);
  // The type is stored as a string of one character, so the key's character is made into a string
  // for the comparison.
  const std::string logicType(1, WiringKeys::kLogicalType);
  for (auto it = components.beginLists(); it != components.endLists(); it.next()) {
    const Kintrovash::List entry = it.getList();
    noteStoredComponent(entry, obsolete);
    std::string type;
    entry.getString(WiringKeys::kType, type);
    // Physical components are only noted in this loop; they are built from the grid list further
    // down.
    if (type != logicType) continue;
    try {
      mLogicProxies.emplace_back(entry, obsolete);
    } catch (const InvalidComponent&) {
      // Recorded as obsolete; the vehicle loads without it.
    }
  }
  Kintrovash::List grids;
  document.getList(WiringKeys::kGridList, grids);
  mGridList.fromDictionary(grids, obsolete);
  if (!obsolete.isEmpty()) {
    ErrorLog::printError("Found obsolete component, event or property for vehicle %s\n", mName.c_str());
  }
  mWireList.clear();
  Kintrovash::List wires;
  document.getList(WiringKeys::kWires, wires);
  for (auto it = wires.beginLists(); it != wires.endLists(); it.next()) {
    LogicalWire wire(it.getList());
    // Wires that checkWire refuses are left out. Ends that name no component at all are dealt with
    // later, in remapIDs.
    if (obsolete.checkWire(wire)) mWireList.push_back(wire);
  }
  renameNonIdentifiers();
  return true;
}

void WiringState::renameNonIdentifiers() {
  // Names become term names of the document and names in the generated
  // code; a name edited into a file that is none would make every later
  // save fail.
  for (int i = 0; i < getComponentCount(); ++i) {
    // The cast picks the read-only form for looking; the changeable one is used only when a name
    // is really replaced.
    const ComponentProxy* proxy = static_cast<const WiringState*>(this)->getProxy(i);
    if (proxy == nullptr || isIceIdentifier(proxy->getName())) continue;
    const std::string name = makeUniqueComponentName(proxy->getClassName(), proxy->getName());
    ErrorLog::printWarning("WiringState: component %s is no identifier, renamed %s\n", proxy->getName().c_str(),
                           name.c_str());
    // Wires refer to components by ID, so a new name does not cut them off. It is set after the
    // warning, which still shows the old one.
    getProxy(i)->setName(name);
  }
  for (int i = 0; i < getWireCount(); ++i) {
    const std::string old = static_cast<const WiringState*>(this)->getWire(i).getName();
    if (isIceIdentifier(old)) continue;
    const std::string name = makeUniqueWireName(old);
    ErrorLog::printWarning("WiringState: wire %s is no identifier, renamed %s\n", old.c_str(), name.c_str());
    getWire(i).setName(name);
  }
}

// Works in two passes: components get new IDs and the map from old to new is filled, then the
// wires are translated through it. If components 3 and 8 become 101 and 102, a wire from 3 to 8
// ends up from 101 to 102, and a wire from 3 to 9 is dropped.
void WiringState::remapIDs() {
  std::map<int, int> oldToNew;
  std::map<int, std::string> owners;
  const int count = getComponentCount();
  for (int i = 0; i < count; ++i) {
    ComponentProxy* proxy = getProxy(i);
    if (proxy == nullptr) continue;
    const int oldID = proxy->getID();
    auto owner = owners.find(oldID);
    if (owner != owners.end()) {
      ErrorLog::printWarning("WiringState::remapIDs(): components %s and %s share the ID %d\n",
                             owner->second.c_str(), proxy->getName().c_str(), oldID);
    }
    // When two components share an ID, the later one takes over the entry here and in oldToNew, so
    // the wires of that ID all go to it.
    owners[oldID] = proxy->getName();
    const int newID = nextUniqueId();
    oldToNew[oldID] = newID;
    proxy->setID(newID);
  }
  // The index moves on only past a wire that is kept; after a removal the same position holds the
  // next wire.
  for (int i = 0; i < getWireCount();) {
    LogicalWire& wire = getWire(i);
    auto source = oldToNew.find(wire.getSourceCompID());
    auto dest = oldToNew.find(wire.getDestCompID());
    if (source == oldToNew.end() || dest == oldToNew.end()) {
      // If both ends are unknown, only the source is named in the log.
      const int missing = source == oldToNew.end() ? wire.getSourceCompID() : wire.getDestCompID();
      ErrorLog::printError("WiringState::remapIDs(): wire %s names no component %d, dropped\n",
                           wire.getName().c_str(), missing);
      // The log line comes first because wire refers into the list and must not be used after the
      // removal.
      removeWire(&wire);
      continue;
    }
    wire.setID(nextUniqueId());
    // Both ends were looked up before either was changed, so each old ID is translated just once.
    wire.setSourceCompID(source->second);
    wire.setDestCompID(dest->second);
    ++i;
  }
}

// Takes name, chassis and description from the running machine, then loads the document beside its
// class file. Where that load succeeds, the file's name and the document's contents take over.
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
  mName = vm->getName();
  mExtends = chassisClass;
  mDebugging = false;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
  const ICEfunc<std::string> description(vm, nullptr, "getDescription");
  // If the call fails, the description from before stays.
  if (description.succeeded()) mDescription = description.getResult();
  std::string path = vm->getVMFName();
  // A path that is empty or ends in ")" is not taken as a class file, so there is no document to
  // look for.
  if (path.empty() || path.back() == ')') {
    mState = Invalid;
    return false;
  }
  if (path[0] != '/') path = rootDirectory() + "/" + path;
  std::vector<std::string> parts;
  splitPath(path, parts);
  std::ostringstream dropped;
  // Folder and name are joined again without the extension, since load adds its own:
  // ".../Tank.vmf" leads to ".../Tank.wst". The messages gathered in dropped go no further.
  const bool ok = load(parts[0] + parts[1] + parts[2], dropped);
  // Settles the state whatever the steps inside load left it as.
  mState = ok ? Clean : Invalid;
  return ok;
}
