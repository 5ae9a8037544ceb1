#include "wiring/WiringState.h"

#include "language/ICECompiler.h"
#include "util/ErrorLog.h"
#include "wiring/ComponentProxy.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringDocument.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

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

}  // namespace

WiringState::WiringState() = default;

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

void WiringState::noteDropped(const std::string& part) {
  if (sLoadingState != nullptr) sLoadingState->mDropped.push_back(part);
}

LogicalWire* WiringState::addWire(int sourceID, int destID, int wireType) {
  LogicalWire wire(sourceID, destID, this);
  wire.setWireType(wireType);
  mWireList.push_back(wire);
  mWireList.back().setName(kNewWireName);
  mState = Dirty;
  return &mWireList.back();
}

bool WiringState::removeWire(const LogicalWire* wire) {
  if (mWireList.empty() || wire < mWireList.data() || wire >= mWireList.data() + mWireList.size()) return false;
  mWireList.erase(mWireList.begin() + (wire - mWireList.data()));
  mState = Dirty;
  return true;
}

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

LogicalProxy* WiringState::addLogicComponent(const LogicalProxy& prototype) {
  mLogicProxies.push_back(prototype);
  LogicalProxy& copy = mLogicProxies.back();
  const std::string wanted = copy.getName();
  copy.setName(kImpossibleName);
  copy.setName(makeUniqueComponentName(copy.getClassName(), wanted));
  mState = Dirty;
  return &copy;
}

bool WiringState::removeLogicComponent(const LogicalProxy& proxy) {
  mState = Dirty;
  for (auto it = mLogicProxies.begin(); it != mLogicProxies.end(); ++it) {
    if (it->getClassName() == proxy.getClassName() && it->getName() == proxy.getName()) {
      setAsideWiresOf(it->getID());
      mLogicProxies.erase(it);
      return true;
    }
  }
  return false;
}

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

ComponentProxy* WiringState::getProxy(int index) {
  mState = Dirty;
  return const_cast<ComponentProxy*>(static_cast<const WiringState*>(this)->getProxy(index));
}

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

const LogicalProxy* WiringState::getLogicProxy(int index) const {
  return dynamic_cast<const LogicalProxy*>(getProxy(mGridList.getComponentCount() + index));
}

std::string WiringState::makeUniqueComponentName(const std::string& className, const std::string& wanted) const {
  std::set<std::string> taken;
  const int count = getComponentCount();
  for (int i = 0; i < count; ++i) {
    if (const ComponentProxy* proxy = getProxy(i)) taken.insert(proxy->getName());
  }
  taken.insert(className);
  return makeUniqueName(taken, wanted);
}

std::string WiringState::makeUniqueName(const std::set<std::string>& taken, const std::string& wanted) const {
  std::string name = wanted;
  ICECompiler::makeIdentifier(name);
  std::string stem = name;
  long number = 0;
  size_t digits = name.find_last_not_of("0123456789");
  digits = digits == std::string::npos ? 0 : digits + 1;
  if (digits < name.size()) {
    // Leading zeros count for nothing; past three significant digits the
    // run is no counter, and its value is never computed (it may not fit).
    const size_t significant = name.find_first_not_of('0', digits);
    const std::string run = significant == std::string::npos ? "0" : name.substr(significant);
    const long value = run.size() <= 3 ? std::strtol(run.c_str(), nullptr, 10) : kMaxNameNumber + 1;
    if (value <= kMaxNameNumber) {
      number = value;
      stem = name.substr(0, digits);
    } else {
      stem = name + "_";
    }
  }
  while (taken.count(name) != 0) {
    ++number;
    name = stem + std::to_string(number);
  }
  return name;
}

bool WiringState::save(std::ostream& errors) { return WiringDocument::save(*this, errors); }

bool WiringState::save(std::string& errors) {
  std::ostringstream out;
  const bool result = save(out);
  errors = out.str();
  return result;
}

bool WiringState::load(const std::string& basePath, std::ostream& errors) {
  return WiringDocument::load(*this, basePath, errors);
}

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

bool WiringState::fromDictionary(const Kintrovash::List& document) { return WiringDocument::read(*this, document); }

void WiringState::remapIDs() { WiringDocument::remapIDs(*this); }
