/*
 * Holds one vehicle under edit: its placed and logic components, the wires between them by
 * component ID, and its name, chassis and texts. Edits mark the state Dirty; save() writes a Dirty
 * state as the wiring document and makes source from that same document, and saveAndCompile()
 * turns the source into the class file. Loading runs the other way, from document to state, and
 * then gives components and wires new IDs. The flags for current source, finished build and failed
 * build let a later run repeat just the steps that are still owed. File paths are built from the
 * user's and the vehicle's name, and an empty path stands for a refused name.
 */
#include "wiring/WiringState.h"

#include "assets/AssetFile.h"
#include "assets/AssetTree.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "language/ICECompiler.h"
#include "template/Kintrovash.h"
#include "template/ListLines.h"
#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"
#include "wiring/ComponentProxy.h"
#include "wiring/IceName.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/VehicleMachineInfo.h"
#include "wiring/WiringDocument.h"

#include <algorithm>
#include <dirent.h>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

// The state that noteDropped() reports to while a document is read. It is not owned, and it may be
// null.
WiringState* sLoadingState = nullptr;

// Keeps a copy's own name from counting as taken while it is named.
constexpr const char* kImpossibleName = "$IMPOSSIBLENAME$";
constexpr const char* kNewWireName = "wire";
// A trailing number above this is part of the stem.
constexpr long kMaxNameNumber = 999;

// Answers one shared wire for an index outside the list: it is in no list,
// so what is done to it goes nowhere.
LogicalWire& strayWire() {
  static LogicalWire wire(0, 0, nullptr);
  return wire;
}

// Folders of compiled classes whose names a vehicle must not take: a
// vehicle class named like one of them would shadow it in its machine.
const char* const kClassFolders[] = {"Components/Physical", "Components/Logical", "Include", "Scenarios",
                                     "Scenarios/Vehicles", "Vehicles"};

// Adds to the set and clears nothing, so several folders can be gathered into one. Part 2 of a
// split path is the file's name without folder and extension.
void addClassNames(const std::string& directory, std::set<std::string>& names) {
  std::set<std::string> files;
  AssetTree::getInstance()->findMatchingFiles(directory, "vmf", files);
  for (const std::string& file : files) {
    std::vector<std::string> parts;
    splitPath(file, parts);
    names.insert(parts[2]);
  }
}

constexpr const char* kSourceExtension = ".ice";
constexpr const char* kClassExtension = ".vmf";

// A refused (empty) path stays empty.
std::string withExtension(const std::string& base, const char* extension) {
  return base.empty() ? base : base + extension;
}

constexpr const char* kCodegenTemplate = "text/codegen.mac";
// The term of the template's bound list that holds the document's lines.
constexpr const char* kDocumentLinesTerm = "source";

void post(int type, const std::string& sender, const std::string& text) {
  EventDispatcher::addEvent(Event(type, sender, "", 0, 0, 0, 0, 0.0f, text));
}

// An empty or already absolute path comes back unchanged, and so does a relative one that the
// system can't resolve. Otherwise "./Vehicles/u1/Car.ice" with the working directory /games
// becomes "/games/Vehicles/u1/Car.ice"; normalizing takes out the "./" that rootDirectory() may
// have put in.
std::string absoluteSourcePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

}  // namespace

WiringState::WiringState() = default;

// A state can die while it is still registered as the loading one; without this, noteDropped()
// would write into freed memory.
WiringState::~WiringState() {
  if (sLoadingState == this) sLoadingState = nullptr;
}

void WiringState::setName(const std::string& name) {
  mName = name;
  mState = Dirty;
}

void WiringState::setExtends(const std::string& extends) {
  mExtends = extends;
  mState = Dirty;
}

void WiringState::setDescription(const std::string& description) {
  mDescription = description;
  mState = Dirty;
}

void WiringState::setDebugging(bool debugging) {
  mDebugging = debugging;
  mState = Dirty;
}

void WiringState::setUserSections(const UserSections& sections) {
  mUserConst = sections.constants;
  mUserInit = sections.init;
  mUserVars = sections.vars;
  mVehicleData = sections.vehicleData;
  mState = Dirty;
}

// Moves between Clean and Dirty and nowhere else: an Invalid state stays Invalid whichever value
// is passed.
void WiringState::setDirty(bool dirty) {
  if (dirty && mState == Clean) mState = Dirty;
  if (!dirty && mState == Dirty) {
    // Clean without a save: the files were not made from this state.
    mState = Clean;
    mSourceCurrent = false;
    mBuilt = false;
  }
}

WiringState* WiringState::getLoadingState() { return sLoadingState; }

void WiringState::setLoadingState(WiringState* state) { sLoadingState = state; }

// Does nothing when no state is loading. The parts gathered here are reported by load() once the
// whole document has been read.
void WiringState::noteDropped(const std::string& part) {
  if (sLoadingState != nullptr) sLoadingState->mDropped.push_back(part);
}

// --- the wiring screen's operations ---

LogicalWire* WiringState::addWire(int sourceID, int destID, int wireType) {
  // The wire is copied into the list and then named there, as the caller gets the address of the
  // stored copy. That address holds until the list next grows or shrinks, so it should not be kept
  // across other wire operations.
  LogicalWire wire(sourceID, destID, this);
  wire.setWireType(wireType);
  mWireList.push_back(wire);
  mWireList.back().setName(kNewWireName);
  mState = Dirty;
  return &mWireList.back();
}

// The wire is found by its address, not by its ID or name: the pointer must come from this state's
// list, and one to a copy held elsewhere is refused with the state unchanged. The difference from
// the start of the list gives the index to erase.
bool WiringState::removeWire(const LogicalWire* wire) {
  if (mWireList.empty() || wire < mWireList.data() || wire >= mWireList.data() + mWireList.size()) return false;
  mWireList.erase(mWireList.begin() + (wire - mWireList.data()));
  mState = Dirty;
  return true;
}

// Marks the state Dirty even if the caller just reads, because changes made through the returned
// reference can't be noticed later. Code that must not dirty the vehicle needs the const overload.
LogicalWire& WiringState::getWire(int index) {
  mState = Dirty;
  if (index < 0 || index >= static_cast<int>(mWireList.size())) {
    ErrorLog::suspend("WiringState", __LINE__, "(index >= 0) && (index < static_cast<int>(mWireList.size()))");
    return strayWire();
  }
  return mWireList[static_cast<size_t>(index)];
}

const LogicalWire& WiringState::getWire(int index) const {
  if (index < 0 || index >= static_cast<int>(mWireList.size())) {
    ErrorLog::suspend("WiringState", __LINE__, "(index >= 0) && (index < static_cast<int>(mWireList.size()))");
    return strayWire();
  }
  return mWireList[static_cast<size_t>(index)];
}

std::string WiringState::makeUniqueWireName(const std::string& wanted) const {
  std::set<std::string> taken;
  for (const LogicalWire& wire : mWireList) taken.insert(wire.getName());
  return makeUniqueName(taken, wanted);
}

// Stores a copy of the prototype and returns the stored one, whose address holds until the logic
// list next changes. The copy is already in the list when its name is chosen, so its own name has
// to be taken off it first, or it would collide with itself and gain a number.
LogicalProxy* WiringState::addLogicComponent(const LogicalProxy& prototype) {
  mLogicProxies.push_back(prototype);
  LogicalProxy& copy = mLogicProxies.back();
  const std::string wanted = copy.getName();
  copy.setName(kImpossibleName);
  copy.setName(makeUniqueComponentName(copy.getClassName(), wanted));
  mState = Dirty;
  return &copy;
}

// Matches by class name and name, so the argument may be a copy of the stored component. The state
// turns Dirty even when nothing matches.
bool WiringState::removeLogicComponent(const LogicalProxy& proxy) {
  mState = Dirty;
  for (auto it = mLogicProxies.begin(); it != mLogicProxies.end(); ++it) {
    if (it->getClassName() == proxy.getClassName() && it->getName() == proxy.getName()) {
      // The ID is taken from the stored component, and before the erase, which ends the life of
      // what the iterator points to.
      setAsideWiresOf(it->getID());
      mLogicProxies.erase(it);
      return true;
    }
  }
  return false;
}

// Moves each wire with an end at the component out of the list and keeps it for placeComponent().
// One removal is remembered at a time: after removing component 5 and then 8, the wires held are
// those of 8, and those of 5 are gone. A component without wires clears the held ones too.
void WiringState::setAsideWiresOf(int componentID) {
  mHeldWires.clear();
  mHeldComponentID = componentID;
  for (auto it = mWireList.begin(); it != mWireList.end();) {
    if (it->getSourceCompID() == componentID || it->getDestCompID() == componentID) {
      mHeldWires.push_back(*it);
      it = mWireList.erase(it);
      mState = Dirty;
    } else {
      ++it;
    }
  }
}

int WiringState::getComponentCount() const { return mGridList.getComponentCount() + getLogicComponentCount(); }

// One index runs over both kinds, placed components first. With 3 placed and 2 logic components, 0
// to 2 are placed, 3 and 4 are logic, and 5 logs an error and gives null.
const ComponentProxy* WiringState::getProxy(int index) const {
  if (index < 0) {
    ErrorLog::suspend("WiringState", __LINE__, "index >= 0");
    return nullptr;
  }
  const int physical = mGridList.getComponentCount();
  if (index < physical) return placed().getComponent(index);
  const int logic = index - physical;
  if (logic < getLogicComponentCount()) return &mLogicProxies[static_cast<size_t>(logic)];
  ErrorLog::printError("WiringState::getProxy(%d): We don't have this many proxies.\n", index);
  return nullptr;
}

// Shares the const lookup and casts its result back, which is sound because this object is not
// const here. It marks the state Dirty for the same reason as the non-const getWire().
ComponentProxy* WiringState::getProxy(int index) {
  mState = Dirty;
  return const_cast<ComponentProxy*>(static_cast<const WiringState*>(this)->getProxy(index));
}

// Placed components are searched first, so if a placed and a logic component share an ID, the
// placed one is found.
const ComponentProxy* WiringState::getProxyByID(int id) const {
  if (const ComponentProxy* physical = placed().findComponentByID(id)) return physical;
  for (const LogicalProxy& proxy : mLogicProxies) {
    if (proxy.getID() == id) return &proxy;
  }
  return nullptr;
}

ComponentProxy* WiringState::getProxyByID(int id) {
  mState = Dirty;
  return const_cast<ComponentProxy*>(static_cast<const WiringState*>(this)->getProxyByID(id));
}

// The index counts logic components alone and is shifted past the placed ones. The cast gives null
// for anything else, such as a placed component reached through a negative index.
const LogicalProxy* WiringState::getLogicProxy(int index) const {
  return dynamic_cast<const LogicalProxy*>(getProxy(mGridList.getComponentCount() + index));
}

std::string WiringState::makeUniqueComponentName(const std::string& className, const std::string& wanted) const {
  std::set<std::string> taken;
  const int count = getComponentCount();
  for (int i = 0; i < count; ++i) {
    if (const ComponentProxy* proxy = getProxy(i)) taken.insert(proxy->getName());
  }
  // The class name counts as taken, so a component is never named exactly like its class: the
  // first one of class "Gate" that wants "Gate" becomes "Gate1", the next "Gate2".
  taken.insert(className);
  return makeUniqueName(taken, wanted);
}

// Makes the wanted name an identifier and returns it if it is free; otherwise it counts up from
// the number at its end. With "wire" taken the result is "wire1"; with "wire7" taken, the stem is
// "wire" and the next try is "wire8". A long number is kept whole: with "wire1234" taken, the
// result is "wire1234_1".
std::string WiringState::makeUniqueName(const std::set<std::string>& taken, const std::string& wanted) const {
  std::string name = wanted;
  ICECompiler::makeIdentifier(name);
  std::string stem = name;
  long number = 0;
  // Finds where the trailing digits begin: 4 for "wire007", and the full length for a name that
  // ends in no digit, which then skips the block below. A name made of digits alone begins at 0.
  size_t digits = name.find_last_not_of("0123456789");
  digits = digits == std::string::npos ? 0 : digits + 1;
  if (digits < name.size()) {
    // Leading zeros count for nothing; past three significant digits the
    // run is no counter, and its value is never computed (it may not fit).
    const size_t significant = name.find_first_not_of('0', digits);
    // For "wire007" the run is "7", so a clash leads to "wire8" and the zeros are lost. A run of
    // zeros alone has no significant digit and counts as 0.
    const std::string run = significant == std::string::npos ? "0" : name.substr(significant);
    const long value = run.size() <= 3 ? std::strtol(run.c_str(), nullptr, 10) : kMaxNameNumber + 1;
    if (value <= kMaxNameNumber) {
      number = value;
      stem = name.substr(0, digits);
    } else {
      stem = name + "_";
    }
  }
  // Ends because the set is finite and each round tries a higher number. The number is raised
  // before it is used, so a clash never tries the same name twice.
  while (taken.count(name) != 0) {
    ++number;
    name = stem + std::to_string(number);
  }
  return name;
}

// --- the wiring document: saved, loaded, snapshot ---

bool WiringState::save(std::ostream& errors) {
  // Cleared before the early return, so a reason left by an earlier failed save can't be taken for
  // this one's.
  mSaveFailure.clear();
  if (mState != Dirty) {
    ErrorLog::printInfo("WiringState::save() for %s -- not dirty, skipping save\n", mName.c_str());
    return true;
  }
  Kintrovash::List document;
  int error = 0;
  if (!WiringDocument::write(*this, document, errors, error)) {
    // The reason is filled in just when the system gave an error number; a document refused for
    // some other cause leaves it empty and speaks through the errors stream.
    if (error != 0) mSaveFailure = std::strerror(error);
    return false;
  }
  // Clean means that the document is on disk, whatever happens to the source after it. If
  // generateSource() fails, mSourceCurrent stays false and saveAndCompile() makes the source
  // again; renameVehicle() also relies on Dirty meaning that the document was not written.
  mState = Clean;
  return generateSource(document, errors);
}

bool WiringState::save(std::string& errors) {
  std::ostringstream out;
  const bool result = save(out);
  errors = out.str();
  return result;
}

bool WiringState::load(const std::string& basePath, std::ostream& errors) {
  const std::string path = basePath + WiringDocument::kExtension;
  ErrorLog::printInfo("WiringState::load() trying to load %s\n", path.c_str());
  // Set before reading, so that a read that fails here leaves the state Invalid instead of with
  // the standing it had before. The build flags go too, since they spoke of the former contents.
  mState = Invalid;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
  mDropped.clear();
  if (!WiringDocument::readFile(*this, path, errors)) return false;
  // The file's name is the vehicle's: the compiler looks for that class,
  // and a name written into the file never reaches a path.
  std::vector<std::string> parts;
  splitPath(path, parts);
  if (mName != parts[2]) {
    ErrorLog::printWarning("WiringState::load(%s): document names the vehicle %s; using the file's name\n",
                           path.c_str(), mName.c_str());
    mName = parts[2];
  }
  ErrorLog::printInfo("WiringState::load() successfully loaded %s\n", path.c_str());
  // Works through the non-const getters, so a vehicle with at least one component is Dirty when
  // load() returns.
  remapIDs();
  // Comes after remapIDs(), which adds the wires it drops to the same list.
  if (!mDropped.empty()) WiringDocument::reportDamage(mName, mDropped, path);
  return true;
}

// A name that can't form a path makes the state Invalid without reading anything; the reason goes
// to the log, not to the errors stream.
bool WiringState::loadVehicle(const std::string& name, std::ostream& errors) {
  const std::string base = getFullBasePath(name);
  if (base.empty()) {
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

bool WiringState::snapshot(const char* tag) { return WiringDocument::snapshot(*this, tag); }

Kintrovash::List WiringState::toDictionary() const { return WiringDocument::toList(*this); }

bool WiringState::fromDictionary(const Kintrovash::List& document) { return WiringDocument::fromList(*this, document); }

// Gives components fresh IDs and then points the wires at them. If components 1 and 2 become 41
// and 42, a wire from 1 to 2 ends up running from 41 to 42. The components must all be done first,
// since a wire may name any of them.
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
    // With a shared ID, the later component replaces the earlier one here and in the map below, so
    // wires that name this ID go to the later one.
    owners[oldID] = proxy->getName();
    const int newID = nextUniqueId();
    oldToNew[oldID] = newID;
    proxy->setID(newID);
  }
  // The index moves on only past a wire that is kept; after a removal the next wire has slid into
  // the same place.
  for (int i = 0; i < getWireCount();) {
    LogicalWire& wire = getWire(i);
    auto source = oldToNew.find(wire.getSourceCompID());
    auto dest = oldToNew.find(wire.getDestCompID());
    if (source == oldToNew.end() || dest == oldToNew.end()) {
      const int missing = source == oldToNew.end() ? wire.getSourceCompID() : wire.getDestCompID();
      ErrorLog::printError("WiringState::remapIDs(): wire %s names no component %d, dropped\n",
                           wire.getName().c_str(), missing);
      // The name is read before the removal, after which the reference no longer stands for this
      // wire.
      mDropped.push_back("wire " + wire.getName());
      removeWire(&wire);
      continue;
    }
    wire.setID(nextUniqueId());
    wire.setSourceCompID(source->second);
    wire.setDestCompID(dest->second);
    ++i;
  }
}

void WiringState::restoreComponents(const APGridList& grids, std::vector<LogicalProxy> logicProxies) {
  mGridList = grids;
  mLogicProxies = std::move(logicProxies);
  mState = Dirty;
}

void WiringState::restoreWires(std::vector<LogicalWire> wires) {
  mWireList = std::move(wires);
  mState = Dirty;
}

// Clean, but with no source or class made from it: a later saveAndCompile() skips the document and
// still generates the source.
void WiringState::setRead() {
  mState = Clean;
  mSourceCurrent = false;
  mBuilt = false;
  mBuildFailed = false;
}

// --- the component screen's operations ---

void WiringState::setGridList(const APGridList& grids) {
  mGridList = grids;
  mState = Dirty;
}

void WiringState::setChassisModel(const std::string& model) {
  mChassisModel = model;
  mState = Dirty;
}

void WiringState::clearGridList() {
  mGridList.clear();
  mState = Dirty;
}

void WiringState::deselectAll() {
  mGridList.deselectAll();
  mState = Dirty;
}

bool WiringState::canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const {
  return mGridList.canPlaceComponent(x, y, proxy);
}

// Turns the state Dirty even if the grid refuses the component; the return value tells the two
// apart.
bool WiringState::placeComponent(float x, float y, PhysicalProxy& proxy) {
  const bool placedIt = mGridList.placeComponent(x, y, proxy);
  mState = Dirty;
  // Wires come back only with their component: restored to an unplaced
  // one, their ends would name no component and the vehicle would not
  // build. They stay held for the next placement of the component.
  if (placedIt && proxy.getID() == mHeldComponentID) {
    // The component has to come back with the ID it was removed under, as the wires still name it.
    // They are added at the end of the list, so their indexes may differ from before. Clearing the
    // held ones keeps a second placement from adding them twice.
    mWireList.insert(mWireList.end(), mHeldWires.begin(), mHeldWires.end());
    mHeldWires.clear();
    mHeldComponentID = -1;
  }
  return placedIt;
}

bool WiringState::isOccupied(float x, float y) const { return mGridList.isOccupied(x, y); }

bool WiringState::selectComponentAt(float x, float y) { return mGridList.selectAt(x, y); }

bool WiringState::removeSelectedComponent() {
  // The wires are set aside first, while the selected component still exists to give its ID.
  if (PhysicalProxy* selected = mGridList.getSelectedProxy()) setAsideWiresOf(selected->getID());
  const bool removed = mGridList.removeSelected();
  mState = Dirty;
  return removed;
}

// Removes by way of the selection, so the earlier selection is lost. An empty spot returns before
// anything is touched.
bool WiringState::removeComponentAt(float x, float y) {
  if (!mGridList.isOccupied(x, y)) return false;
  mState = Dirty;
  mGridList.selectAt(x, y);
  return removeSelectedComponent();
}

void WiringState::maskFootprint(float x, float y, const PhysicalProxy& proxy) { mGridList.maskFootprint(x, y, proxy); }

void WiringState::clearMasks() { mGridList.clearMasks(); }

bool WiringState::removeGridComponent(float x, float y, PhysicalProxy& removed) {
  const bool result = mGridList.removeGridComponent(x, y, removed);
  mState = Dirty;
  // Here the ID comes from the proxy the grid hands back, so the wires follow after the removal. A
  // caller that places this proxy again gets them back through placeComponent().
  setAsideWiresOf(removed.getID());
  return result;
}

PhysicalProxy* WiringState::getSelectedComponent() { return mGridList.getSelectedProxy(); }

int WiringState::getPlacedComponentCount() const { return mGridList.getComponentCount(); }

PhysicalProxy* WiringState::getPlacedComponent(int index) { return mGridList.getComponent(index); }

// Empties components and wires but leaves the user sections and the chassis model, which have
// setters of their own.
bool WiringState::resetVehicle(const std::string& extends, const std::string& name, const std::string& description) {
  mExtends = extends;
  mName = name;
  mDescription = description;
  mGridList.clearGrids();
  mLogicProxies.clear();
  mWireList.clear();
  mDebugging = false;
  mState = Dirty;
  return true;
}

std::string WiringState::makeUniqueVehicleName(const std::set<std::string>& taken, const std::string& wanted) const {
  std::set<std::string> names = taken;
  const std::string user = MatchFacts::currentUserName();
  // A user name that is no identifier names no folder of the user's.
  if (!user.empty() && isIceIdentifier(user)) addClassNames("Vehicles/" + user, names);
  for (const char* folder : kClassFolders) addClassNames(folder, names);
  // The wanted name is cut so that the name, with the number that makes
  // it unique, keeps within the vehicle name limit.
  size_t length = kMaxVehicleNameLength;
  // Suppose the limit were 8 and "Roadster" were taken: the first try gives "Roadster1", one too
  // long, so the wanted name is cut to "Roadste", which is returned if it is free. Each round cuts
  // at least one character and never below one, so the loop ends; at length 1 the name is returned
  // even if it is over the limit.
  for (;;) {
    const std::string name = makeUniqueName(names, wanted.substr(0, length));
    if (name.size() <= kMaxVehicleNameLength || length <= 1) return name;
    length -= std::min(length - 1, name.size() - kMaxVehicleNameLength);
  }
}

// Looks for a vehicle of the user's that can serve in place of a new one: not in the taken set,
// with a similar name, the same chassis and description, and neither components nor wires. Returns
// its name, or an empty string if there is none or no usable user name.
std::string WiringState::findBareVehicle(const std::set<std::string>& taken, const std::string& wanted,
                                         const std::string& extends, const std::string& description) const {
  const std::string user = MatchFacts::currentUserName();
  if (user.empty() || !isIceIdentifier(user) || wanted.empty()) return std::string();
  // The user's vehicles by their documents on disk: a bare vehicle has one.
  std::set<std::string> names;
  const std::string folder = rootDirectory() + "/" + kVehiclesFolder + "/" + user;
  // A folder that can't be opened, such as one not made yet, gives no candidates and so an empty
  // answer. The names go into a sorted set, so the choice doesn't depend on the order in which the
  // system lists the files.
  if (DIR* listing = ::opendir(folder.c_str())) {
    const std::string extension = WiringDocument::kExtension;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string file = entry->d_name;
      // The strict comparison passes over a file whose name is nothing but the extension, which
      // would give an empty vehicle name.
      if (file.size() > extension.size() &&
          file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
        names.insert(file.substr(0, file.size() - extension.size()));
      }
    }
    ::closedir(listing);
  }
  // Names made for the wanted one begin with it, or with as much of it as
  // the name limit left.
  const size_t stem = std::min(wanted.size(), kMaxVehicleNameLength / 2);
  // If the limit were 8, "Roadster" would be compared by its first 4 characters, so a shortened
  // "Roadste1" still matches; a short name like "Car" is compared over its full 3.
  for (const std::string& name : names) {
    if (taken.count(name) != 0 || name.compare(0, stem, wanted, 0, stem) != 0) continue;
    // Each candidate is read into a state of its own, so this one is not disturbed, and one that
    // fails to load is passed over.
    WiringState made;
    std::ostringstream ignored;
    if (!made.loadVehicle(name, ignored)) continue;
    if (made.mName == name && made.mExtends == extends && made.mDescription == description &&
        made.getComponentCount() == 0 && made.getWireCount() == 0) {
      return name;
    }
  }
  return std::string();
}

// --- the vehicle's files, and a vehicle read from its class ---

std::string WiringState::rootDirectory() {
  const std::string& root = AssetTree::getInstance()->getProgramDirectory();
  // The "." makes the joined paths relative to the working directory instead of starting at the
  // file system's root.
  return root.empty() ? "." : root;
}

// Both names must be identifiers before they become parts of a path. An empty user passes, as
// nobody may be logged in, but an empty vehicle name does not.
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

// Gives the path relative to the root and without extension, such as u1/Car below the vehicles
// folder. Without a user the middle part is empty, and the doubled slash leads to the vehicles
// folder itself. The other path getters build on this one and pass its empty answer on.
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

// True when the class file exists and is no older than the document. Equal times count as current,
// since files written in one run can carry the same time stamp.
bool WiringState::hasCurrentClassFile() const {
  const std::string base = getFullBasePath();
  if (base.empty()) return false;
  std::error_code failed;
  const auto classTime = std::filesystem::last_write_time(withExtension(base, kClassExtension), failed);
  if (failed) return false;
  const auto documentTime = std::filesystem::last_write_time(base + WiringDocument::kExtension, failed);
  // Without a document there is nothing newer to build from.
  return failed || !(classTime < documentTime);
}

// The six X's stand between name and extension, the form that mkstemps() replaces with a unique
// part.
std::string WiringState::makeSnapshotPath(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  return ErrorLog::formatString("%s/%sXXXXXX%s", vesk_getprefsdir(), parts[2].c_str(), parts[3].c_str());
}

// Takes name, chassis and description from the running machine, then reads the document that lies
// beside its class file. What load() reads comes last and so has the final word over the values
// set here.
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
  // If the machine can't answer, the description already in this state is kept.
  if (description.succeeded()) mDescription = description.getResult();
  std::string path = vm->getVMFName();
  // Neither form is taken for a file path, so there is no document to look for. The state is
  // Invalid but keeps the name and chassis found so far.
  if (path.empty() || path.back() == ')') {
    mState = Invalid;
    return false;
  }
  if (path[0] != '/') path = rootDirectory() + "/" + path;
  std::vector<std::string> parts;
  splitPath(path, parts);
  std::ostringstream dropped;
  // The extension is left off because load() appends the document's own. The messages go into a
  // local stream that nobody reads; the caller learns just success or failure.
  const bool ok = load(parts[0] + parts[1] + parts[2], dropped);
  // Overrides the Dirty that remapIDs() leaves behind: nothing the user did has changed the
  // vehicle yet.
  mState = ok ? Clean : Invalid;
  return ok;
}

// --- the generated source, compiled into the vehicle's class ---

bool WiringState::generateSource(const Kintrovash::List& document, std::ostream& errors) {
  // Withdrawn first, so that each early return below leaves the source marked as not current.
  mSourceCurrent = false;
  mBuilt = false;
  const std::string sourcePath = getFullICEPath();
  // The template names the lines of the document's entries in its messages
  // and in the comments of the code it makes from them.
  Kintrovash::List bound(document);
  // Reads back the document on disk for its line numbers, so that file should hold the same
  // content as the list passed in. If it can't be opened, the template runs without the lines.
  std::ifstream written(getFullBasePath() + WiringDocument::kExtension, std::ios::binary);
  if (written.is_open()) {
    std::ostringstream text;
    text << written.rdbuf();
    bound.addList(kDocumentLinesTerm, ListLines(text.str()).toList(mName + WiringDocument::kExtension));
  }
  std::ostringstream source;
  std::ostringstream messages;
  Kintrovash language;
  const int level = language.runTemplate(kCodegenTemplate, bound, source, messages);
  // Passed on before the level is checked, so that messages from a successful run reach the caller
  // as well.
  errors << placeFirst(messages.str());
  if (level != 0) {
    ErrorLog::printError("WiringState::save() got errors generating code to %s\n", sourcePath.c_str());
    return false;
  }
  // A vehicle loaded and not changed has written no document: its source
  // may be the first file of the player's folder.
  int error = 0;
  if (!WiringDocument::ensureVehicleFolders(sourcePath, errors, error)) {
    mSaveFailure = std::strerror(error);
    return false;
  }
  // The source is complete in memory by now, so a template that fails returns earlier and leaves
  // the former source file as it was.
  if (vesk_replacefile(sourcePath, source.str(), error) != kReplaceDone) {
    mSaveFailure = std::strerror(error);
    return WiringDocument::saveFailed(sourcePath, error, errors);
  }
  ErrorLog::printInfo("WiringState::save() successfully saved vehicle to %s\n", sourcePath.c_str());
  mSourceCurrent = true;
  return true;
}

// Runs document, source and class in that order and stops at the first failure. It is safe to call
// again after one: the flags left behind make the next run repeat what is missing.
bool WiringState::saveAndCompile(std::ostream& errors) {
  const std::string classPath = getFullVMFPath();
  if (!classPath.empty()) {
    // Asked before anything is written, as a successful compile creates this very file. The event
    // goes out even if the build then fails.
    std::ifstream existing(classPath, std::ios::binary);
    if (!existing.is_open()) post(EvNewUserVehicleCreated, "", "");
  }
  // Remembered now because save() turns a Dirty state Clean, and the step after it must know
  // whether the source has just been made.
  const bool dirty = mState == Dirty;
  // Assumes failure until the end, so every return on the way leaves it set and
  // saveAndCompileIfDirty() tries again, even with a Clean state and an older class file on disk.
  mBuildFailed = true;
  mSaveFailure.clear();
  if (!save(errors)) return false;
  // A Clean state whose source was not made from it (a load, a failed
  // run) gets its source again; the document on disk is already its own.
  if (!dirty && !mSourceCurrent && !generateSource(toDictionary(), errors)) return false;
  mBuilt = false;
  const std::string sourcePath = getFullICEPath();
  std::string messages;
  bool compiled = false;
  try {
    ICECompiler compiler;
    // The compiler puts the class of a relative source under the
    // preferences folder; the vehicle's class belongs beside its document
    // and source, where the asset tree and a rename look for it.
    compiled = compiler.compile(absoluteSourcePath(sourcePath), messages);
    // A class file the system would not write is a failed save: the player
    // hears the vehicle's name and the reason.
    if (!compiled) mSaveFailure = compiler.classFileFailure();
  } catch (...) {
    ErrorLog::printError("WiringState::save(): Compiler threw an uncaught exception trying to compile %s!\n",
                         sourcePath.c_str());
    // Has the next run generate the source again, as after an ordinary compile error.
    mSourceCurrent = false;
    return false;
  }
  if (!compiled) {
    // The next try makes the source again.
    mSourceCurrent = false;
    errors << messages;
    ErrorLog::printError("WiringState::save() got errors trying to compile %s:\n", sourcePath.c_str());
    std::istringstream lines(messages);
    std::string line;
    while (std::getline(lines, line)) ErrorLog::printError("%s\n", line.c_str());
    ErrorLog::printError("WiringState::save(): end compile errors\n");
    post(EvHelpToggle, "Error", "CompileError");
    return false;
  }
  errors << sourcePath << ": compiled OK.";
  noteClassFile();
  // The class on disk is new, so code kept under this name from the former one must not be used
  // any longer.
  VmCodeManager::getInstance().erase(mName);
  // Posted after the asset tree and the code manager are up to date, so whoever handles it finds
  // the new class. It carries the path relative to the root.
  post(EvVehicleCompiled, "", getVMFPath());
  mBuilt = mSourceCurrent;
  mBuildFailed = false;
  return true;
}

void WiringState::noteClassFile() const {
  // Where the asset tree indexed the vehicles' folder at start-up, it lists
  // and finds the new class only once it is told of it.
  AssetTree* tree = AssetTree::getInstance();
  if (!tree->findDirectory(kVehiclesFolder)) return;
  // The file is opened by its full path but listed under its relative one. The counted pointer
  // takes it over at once, so an invalid file that is never inserted needs no delete here.
  auto* file = new AssetFile(getFullVMFPath());
  const RCPtr<AssetFileEntry> entry(file);
  if (file->isValid()) tree->insert(getVMFPath(), entry);
}

bool WiringState::saveAndCompile(std::string& errors) {
  std::ostringstream out;
  const bool result = saveAndCompile(out);
  errors = out.str();
  return result;
}

bool WiringState::saveAndCompileIfDirty(std::ostream& errors) {
  // A Clean state alone is not enough: the last build may have failed, or the class file may be
  // missing or older than the document. If none of this holds, nothing is written to errors.
  if (mState == Dirty || mBuildFailed || !hasCurrentClassFile()) return saveAndCompile(errors);
  return true;
}

bool WiringState::isFreeVehicleName(const std::string& newName) const {
  const std::string base = getFullBasePath(newName);
  if (base.empty()) return false;
  // The vehicle's own name counts as free although its files exist, which lets a rename to the
  // same name simply build again. It comes before the length check, so a present name over the
  // limit passes too.
  if (newName == mName) return true;
  if (newName.size() > kMaxVehicleNameLength) return false;
  for (const char* extension : {".wst", ".ice", ".vmf"}) {
    struct stat status {};
    // Only a file is another vehicle's; anything else in the way fails the save.
    if (::stat((base + extension).c_str(), &status) == 0 && S_ISREG(status.st_mode)) return false;
  }
  return true;
}

// Shared by rename and copy: gives this state the new name and builds it, which creates files
// under that name and leaves the old ones alone. The old text serves the log message only.
bool WiringState::changeNameAndCompile(const std::string& newName, const std::string& oldText) {
  Event start(EvConsoleStartLoadingUI);
  EventDispatcher::processSingleEvent(&start);
  setName(newName);
  mState = Dirty;
  std::ostringstream messages;
  const bool ok = saveAndCompile(messages);
  if (!ok && ErrorLog::isEnabled('e')) {
    ErrorLog::printString("===> Compile errors renaming vehicle from " + oldText + " to " + newName + ":\n" +
                          messages.str() + "\n" + "===> End rename compile errors");
  }
  Event finish(EvConsoleFinishLoadingUI);
  // Sent after a failed build as well, so that the loading display begun above is ended either
  // way.
  EventDispatcher::processSingleEvent(&finish);
  return ok;
}

// Builds under the new name first and deletes the old files afterwards, so a save that fails loses
// nothing. The document decides, not the class: if "Van" is saved but does not compile, the files
// of "Car" still go, the vehicle stays "Van", and the result is false.
bool WiringState::renameVehicle(const std::string& newName) {
  if (!isFreeVehicleName(newName)) {
    ErrorLog::printError("WiringState::renameVehicle(%s): name taken or not a vehicle name\n", newName.c_str());
    return false;
  }
  const std::string oldName = mName;
  const std::string old = getFullBasePath(oldName);
  const bool ok = changeNameAndCompile(newName, old);
  // With the same name, the deletion below would remove the files just written.
  if (newName == oldName || old.empty()) return ok;
  if (mState == Dirty) {
    // The document was not saved under the new name: the vehicle keeps
    // its old name and files.
    setName(oldName);
    return false;
  }
  for (const char* extension : {".wst", ".ice", ".vmf"}) {
    const std::string path = old + extension;
    // A file that isn't there is no error, since a vehicle that never compiled has no class file.
    // Other failures are logged, and the rename still stands.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
      ErrorLog::printError("WiringState::renameVehicle(%s): can't delete %s\n", newName.c_str(), path.c_str());
    }
  }
  return ok;
}

// This state becomes the copy and carries the new name from here on; the original lives on in its
// files.
bool WiringState::copyVehicle(const std::string& newName) {
  if (!isFreeVehicleName(newName)) {
    ErrorLog::printError("WiringState::copyVehicle(%s): name taken or not a vehicle name\n", newName.c_str());
    return false;
  }
  return changeNameAndCompile(newName, getVehicleBasePath(mName));
}
