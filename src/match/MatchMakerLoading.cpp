/*
 * Fills the current slot with a vehicle, either a stored one, a new one built on a chassis, or one
 * that a scenario names. A proxy opens the class file first, and the slot is touched only once
 * that worked. The slot's wiring state then takes the document, the components are announced as
 * events, and the slot records its chassis model and class path. Naming runs alongside: a vehicle
 * whose name is already held by a slot is copied under a fresh name, and the GUI slot is told.
 */
#include "assets/PackedFile.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/StructureBank.h"
#include "language/ICECompiler.h"
#include "match/ComponentEvents.h"
#include "match/MatchChecks.h"
#include "match/MatchMaker.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxyFor.h"
#include "wiring/ComponentCatalog.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"
#include "world/ChassisVM.h"
#include "world/PhysicsData.h"
#include "world/VMVehicleOrChassisProxy.h"
#include "world/VehicleVM.h"

#include <set>

namespace {

// Letter 'e' is printed whatever the log settings are; other letters need their log enabled.
void logIfEnabled(char letter, const std::string& text) {
  if (letter == 'e') {
    errorlog::printErrorText(text);
  } else if (ErrorLog::isEnabled(letter)) {
    ErrorLog::printString(text);
  }
}

void announce(const ComponentProxy& proxy) {
  Event event;
  fillComponentAddedEvent(proxy, event);
  EventDispatcher::processSingleEvent(&event);
}

void queue(int32_t type, const std::string& text = std::string()) {
  EventDispatcher::addEvent(Event(type, std::string(), std::string(), 0, 0, 0, 0, 0.0f, text));
}

// The file-name part of a path as a name a new vehicle may take.
std::string vehicleNameCandidate(const std::string& path) {
  std::string name;
  vehicleNameFromPath(path, name);
  ICECompiler::makeIdentifier(name);
  return name;
}

// Judged by whether the file is at its end straight after opening, which lets loadAIVehicle try
// its second folder.
bool opens(const std::string& path) {
  PackedFile file;
  file.open(path);
  return !file.eof();
}

}  // namespace

// A refusal before the type is set leaves the slot as it was; a failure after that clears it.
bool MatchMaker::loadSlot(const std::string& path, int32_t kind) {
  if (mSlotsTemporarilyCleared) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): A slot has been cleared temporarily, cannot do anything "
                         "significant.\n",
                         path.c_str());
    return false;
  }
  if (currentSlot() == nullptr) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): You must make a slot current before loading it.\n", path.c_str());
    return false;
  }
  RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy(path));
  if (!proxy->isLoaded()) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): Vehicle couldn't be loaded.\n", path.c_str());
    return false;
  }
  currentSlot()->type = kind;
  // The slot's previous vehicle is saved here because the load below overwrites its wiring state.
  saveSlot();
  // Asked before loading, since afterwards the current slot would itself hold the name and match.
  // The vehicle still in the current slot counts too, so loading Scout over Scout makes a copy.
  const bool copyNeeded = isVehicleNameInUse(path) || kind == kVehicleTutorial;

  MatchSlot* slot = currentSlot();
  WiringState& wiring = slot->getWiringState();
  const bool fromChassis = dynamic_cast<ChassisVM*>(proxy->getVM()) != nullptr;
  bool hasWiring = false;
  if (fromChassis) {
    std::string chassis;
    vehicleNameFromPath(path, chassis);
    const std::string user = UserRecord::getInstance()->getCurrentUserName();
    // For user Ann and chassis TankChassis the candidate is Ann_TankChassis, and cutting the seven
    // letters of "Chassis" leaves Ann_Tank. The whole is made an identifier again because the user
    // name has not been through makeIdentifier yet.
    std::string candidate = user + "_" + vehicleNameCandidate(path);
    const std::string::size_type at = candidate.find("Chassis");
    if (at != std::string::npos) candidate.erase(at, 7);
    ICECompiler::makeIdentifier(candidate);
    // The chassis name is reserved so that the new vehicle does not take the name of the class it
    // is based on.
    const std::string name = makeUniqueVehicleName(chassis, candidate);
    const std::string description = "Created by " + user + ", based on " + chassis + ".";
    hasWiring = wiring.resetVehicle(chassis, name, description);
    queue(EvVehicleCreatedUI, chassis);
  } else {
    // False here means there is no wiring document; the vehicle still counts as loaded.
    hasWiring = loadAndUpdateCost(*proxy);
    queue(EvVehicleLoadedUI);
  }
  // Fetched again because the slots live in a vector: a pointer taken earlier would dangle if a
  // call in between had made it grow.
  slot = currentSlot();
  slot->hasWiring = hasWiring;
  slot->loaded = true;

  if (copyNeeded) {
    // The copy is made from the wiring state, so a vehicle without a document can't be given a
    // name of its own and the slot is emptied.
    if (!hasWiring) {
      logIfEnabled('e', "MatchMaker::loadSlot(" + path + "): Can't copy/rename without wst file.\n");
      clearSlot(currentSlot());
      return false;
    }
    if (!copyVehicleIntoCurrentSlot(path)) {
      ErrorLog::printError("MatchMaker::loadSlot(%s): Couldn't copy the vehicle, slot cleared.\n", path.c_str());
      clearSlot(currentSlot());
      return false;
    }
    slot = currentSlot();
    // The copy belongs to the user whatever kind was asked for, so a tutorial vehicle ends up as
    // kVehicleUser. The proxy is replaced so that the chassis name and class path read below come
    // from the copy, not from its source.
    slot->type = kVehicleUser;
    WiringState& copied = slot->getWiringState();
    proxy = new VMProxyFor<VehicleVM>(copied.getVMFPath(copied.getName()), kVehicleSystemObject);
  }

  VehicleVM* vm = dynamic_cast<VehicleVM*>(proxy->getVM());
  if (vm == nullptr) {
    logIfEnabled('e', "MatchMaker::loadSlot tried to load a VM, but failed.");
    clearSlot(currentSlot());
    return false;
  }
  slot = currentSlot();
  slot->chassisModel = vm->getChassisName();
  WiringState& loaded = slot->getWiringState();
  // Noted before the chassis model is set, so that only a state that was clean is marked valid
  // again and real changes stay pending.
  const bool asSaved = loaded.getState() == WiringState::Clean;
  loaded.setChassisModel(slot->chassisModel);
  // The chassis model is no part of the document: a vehicle read from its
  // own document stays as saved, and the match start builds it only when
  // its class is missing or older.
  if (asSaved) loaded.setValid();
  slot->vmfPath = vm->getVMFName();
  // Needs the slot's chassisModel, which was filled in above.
  if (fromChassis) applyChassisGrid();
  return true;
}

// Announces components from the wiring document when there is one, otherwise from the class
// itself. The answer tells whether a document was found, not whether the components were known.
bool MatchMaker::loadAndUpdateCost(VMProxy& proxy) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) {
    reportFailedCheck("MatchMaker::loadAndUpdateCost", "currentSlot");
    return false;
  }
  const bool hasWiring = slot->getWiringState().loadFromVehicle(proxy);
  if (hasWiring) {
    announceComponents();
    return true;
  }
  VirtualMachine* vm = proxy.getVM();
  ICEfunc<std::string> listed(vm, "specifyComponents");
  std::vector<std::string> classes;
  // The class lists its components in one string parted by spaces: "Wheel Radar" gives two
  // lookups, and if the catalog lacks Radar, Wheel is still announced and Radar only logged. A
  // failed call leaves the list empty.
  if (listed.succeeded()) tokenize(listed.getResult(), " ", classes);
  for (const std::string& className : classes) {
    const ComponentProxy* component = ComponentCatalog::lookupProxy(className);
    if (component != nullptr) {
      announce(*component);
    } else {
      logIfEnabled('w', "MatchMaker::loadAndUpdateCost(" + (vm != nullptr ? vm->getName() : std::string()) +
                            "): can't find component " + className);
    }
  }
  return false;
}

// Placed components go first, then the logic ones. A null entry is reported and skipped, while a
// missing wiring state ends the announcing.
void MatchMaker::announceComponents() {
  CSSWiringState* css = getCurrentCSSWS();
  if (css == nullptr) {
    reportFailedCheck("MatchMaker::announceComponents", "cws");
    return;
  }
  for (int index = 0; index < css->getPlacedComponentCount(); ++index) {
    const PhysicalProxy* proxy = css->getPlacedComponent(index);
    if (proxy == nullptr) {
      reportFailedCheck("MatchMaker::announceComponents", "currentProxy");
      continue;
    }
    announce(*proxy);
  }
  WSMWiringState* wsm = getCurrentWSMWS();
  if (wsm == nullptr) {
    reportFailedCheck("MatchMaker::announceComponents", "wsm");
    return;
  }
  for (int index = 0; index < wsm->getLogicComponentCount(); ++index) {
    const LogicalProxy* proxy = wsm->getLogicProxy(index);
    if (proxy == nullptr) {
      reportFailedCheck("MatchMaker::announceComponents", "currentProxy");
      continue;
    }
    announce(*proxy);
  }
}

bool MatchMaker::loadAIVehicle(const std::string& name, int32_t kind) {
  // The parts are joined as they stand, so the directory must end in a separator and the name must
  // carry its extension. With "Scenarios/Duel/" and "Scout.vmf", Scenarios/Duel/Scout.vmf is tried
  // first, then Scenarios/Vehicles/Scout.vmf.
  std::string path = mScenarioDirectory + name;
  if (!opens(path)) {
    path = kAIVehicleFolder + name;
    if (!opens(path)) {
      logIfEnabled('e', "Can't open VMF file for AI vehicle " + name);
      return false;
    }
  }
  RCPtr<VMProxy> proxy(new VMProxyFor<VehicleVM>(path, kVehicleSystemObject));
  if (!proxy->isLoaded()) {
    logIfEnabled('e', "Can't load VMF file for AI vehicle " + name);
    return false;
  }
  if (currentSlot() == nullptr) {
    logIfEnabled('e', "Can't load vehicle " + name + ", no current slot");
    return false;
  }
  currentSlot()->type = kind;
  loadAndUpdateCost(*proxy);
  MatchSlot* slot = currentSlot();
  // Set to false even if a document was read, so saveSlot and compileAllSlots pass over the
  // scenario's vehicle.
  slot->hasWiring = false;
  slot->loaded = true;
  slot->vmfPath = path;
  const VehicleVM* vm = dynamic_cast<VehicleVM*>(proxy->getVM());
  slot->chassisModel = vm != nullptr ? vm->getChassisName() : std::string();
  return true;
}

bool MatchMaker::isVehicleNameInUse(const std::string& path) {
  std::string name;
  vehicleNameFromPath(path, name);
  for (MatchSlot& slot : mSlots) {
    // The sizes must agree as well: SCOUT matches Scout, Scout2 does not.
    if (compareStringsNoCase(slot.getWiringState().getName(), name) == 0 &&
        slot.getWiringState().getName().size() == name.size()) {
      return true;
    }
  }
  return false;
}

std::string MatchMaker::makeUniqueVehicleName(const std::string& reserved, const std::string& candidate) {
  MatchSlot* current = currentSlot();
  // This marker is an ordinary non-empty string, so a caller has to make sure of a current slot
  // beforehand.
  if (current == nullptr) return kNoCurrentSlot;
  std::set<std::string> taken{reserved};
  for (MatchSlot& slot : mSlots) {
    // The current slot's own name is left out, as it is about to be replaced.
    if (&slot != current) taken.insert(slot.getWiringState().getName());
  }
  return current->getWiringState().makeUniqueVehicleName(taken, candidate);
}

bool MatchMaker::copyVehicleIntoCurrentSlot(const std::string& path) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  const std::string source = vehicleNameCandidate(path);
  // The source name is both wanted and reserved, which makes a copy of Scout ask for a name other
  // than Scout.
  const std::string name = makeUniqueVehicleName(source, source);
  slot = currentSlot();
  const bool saved = slot->getWiringState().copyVehicle(name);
  if (saved && slot->vehicleSlot != nullptr) slot->vehicleSlot->setVehicleName(name);
  return saved;
}

bool MatchMaker::renameCurrentVehicle(const std::string& newName) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  std::string reduced = newName;
  ICECompiler::makeIdentifier(reduced);
  // A name that makeIdentifier would alter is refused rather than quietly changed, so the player
  // never gets a different name from the one typed.
  if (newName.empty() || reduced != newName) {
    ErrorLog::printError("MatchMaker::renameCurrentVehicle(%s): not a vehicle name.\n", newName.c_str());
    return false;
  }
  const bool done = slot->getWiringState().renameVehicle(newName);
  // The GUI slot follows only after the wiring state has accepted the name, which keeps the two in
  // step.
  if (done && slot->vehicleSlot != nullptr) slot->vehicleSlot->setVehicleName(newName);
  return done;
}

void MatchMaker::applyChassisGrid() {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr || slot->chassisModel.empty()) return;
  const PhysicsData* physics =
      dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(slot->chassisModel));
  // The cast gives null both for a model without physics data and for data of another type, so one
  // check covers both.
  if (physics == nullptr) {
    reportFailedCheck("MatchMaker::applyChassisGrid", "physicsData");
    return;
  }
  CSSWiringState* css = getCurrentCSSWS();
  if (css == nullptr) return;
  css->setGridList(physics->getAPGridList());
  css->setChassisModel(slot->chassisModel);
}
