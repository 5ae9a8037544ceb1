/*
 * Keeps the slots of a match, each a team and number with the vehicle in it, and loads, clears,
 * saves and compiles those vehicles. initSlotsFromString builds the list from a scenario's
 * selection string and loads the default vehicles; loadSlot later puts a chosen vehicle or chassis
 * into the current slot. Most changes work on the slot that mCurrentIndex names, so selectSlot has
 * to come first. Before a match, matchDefinitelyReady checks and compiles the slots, and
 * handOverLineup passes their class paths on to the match world.
 */
#include "match/MatchMaker.h"

#include "assets/PackedFile.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/StructureBank.h"
#include "gui/ComponentTree.h"
#include "language/ICECompiler.h"
#include "match/ComponentEvents.h"
#include "match/MatchChecks.h"
#include "match/MatchWorld.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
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

#include <cctype>
#include <set>
#include <sstream>

namespace {

// Made by the first getInstance. After destroyInstance the next call makes a fresh one without
// slots.
MatchMaker* gInstance = nullptr;

// Keeps the team within 1 to kTeamCount, because parseSlotToken uses it as an index into its
// counters. The '\0' of an empty token gives -48 and so team 1.
int32_t teamOf(char code) {
  const int32_t team = code - '0';
  if (team < 1) return 1;
  if (team > MatchMaker::kTeamCount) return MatchMaker::kTeamCount;
  return team;
}

// Reading past the end gives '\0', so a token that is too short can be parsed without checks at
// each step.
char charAt(const std::string& token, size_t index) { return index < token.size() ? token[index] : '\0'; }

// "<prefix>_Slot_<team>_<slot>", the digits as characters from '0' on (a
// tenth slot is ':').
std::string slotViewName(const std::string& prefix, int32_t team, int32_t slotNumber) {
  return prefix + "_Slot_" + static_cast<char>('0' + team) + "_" + static_cast<char>('0' + slotNumber);
}

}  // namespace

// Makes the state on first use. Even a question such as getSlotExtends or isVehicleNameInUse
// therefore gives an empty slot a wiring state, which is why those methods are not const.
WiringState& MatchSlot::getWiringState() {
  if (!wiringState) wiringState = new WiringState;
  return *wiringState;
}

// Takes over what the other slot holds, not what it is: team, number, type, view and the
// scenario's marks stay those of this slot.
void MatchSlot::copyContents(const MatchSlot& other) {
  wiringState = other.wiringState;
  loaded = other.loaded;
  hasWiring = other.hasWiring;
  chassisModel = other.chassisModel;
  vmfPath = other.vmfPath;
  pointTotal = other.pointTotal;
  weightTotal = other.weightTotal;
}

void vehicleNameFromPath(const std::string& path, std::string& name) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  // The third part is the file name without directory and extension; describeScenario builds the
  // name of the source file from the same part.
  name = parts[2];
}

MatchMaker* MatchMaker::getInstance() {
  if (gInstance == nullptr) gInstance = new MatchMaker;
  return gInstance;
}

void MatchMaker::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

MatchMaker::MatchMaker() = default;
MatchMaker::~MatchMaker() = default;

// Null when no slot is chosen. The pointer leads into mSlots and must not be kept across a call
// that may rebuild the list; the loading code below fetches it again after such calls.
MatchSlot* MatchMaker::currentSlot() {
  if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int32_t>(mSlots.size())) return nullptr;
  return &mSlots[static_cast<size_t>(mCurrentIndex)];
}

const MatchSlot* MatchMaker::currentSlot() const { return const_cast<MatchMaker*>(this)->currentSlot(); }

MatchSlot* MatchMaker::findSlot(int32_t team, int32_t slotNumber) {
  for (MatchSlot& slot : mSlots) {
    if (slot.team == team && slot.slotNumber == slotNumber) return &slot;
  }
  return nullptr;
}

const MatchSlot* MatchMaker::findSlot(int32_t team, int32_t slotNumber) const {
  return const_cast<MatchMaker*>(this)->findSlot(team, slotNumber);
}

// A slot token read: the team and slot it names, its type letter and mark
// ('\0' where the token ends before them) and the vehicle name after them.
struct MatchMaker::SlotToken {
  int32_t team = 1;
  int32_t slotNumber = 0;
  char letter = '\0';
  char mark = '\0';
  std::string vehicle;
};

// "1U-Tank" is team 1, the team's next free count as slot number, letter U, mark '-' and vehicle
// Tank; "23R+" is team 2, slot 3, letter R, mark '+' and no vehicle. The count goes up even when a
// digit replaces it: "13U-" followed by "1U-" gives slots 3 and 2.
MatchMaker::SlotToken MatchMaker::parseSlotToken(const std::string& token, int32_t teamCounts[kTeamCount]) {
  SlotToken parsed;
  parsed.team = teamOf(charAt(token, 0));
  parsed.slotNumber = ++teamCounts[parsed.team - 1];
  size_t position = 1;
  const char second = charAt(token, 1);
  if (second >= '0' && second <= '9') {
    parsed.slotNumber = second - '0';
    position = 2;
  }
  parsed.letter = charAt(token, position);
  parsed.mark = charAt(token, position + 1);
  // substr throws for a start past the end, so the start is held to the token's length: for "1" it
  // is 1 instead of 3, and the vehicle is empty.
  parsed.vehicle = token.substr(std::min(token.size(), position + 2));
  return parsed;
}

bool MatchMaker::initSlotsFromString(const std::string& selection) {
  std::vector<std::string> tokens;
  tokenize(selection, " \t", tokens);
  // The first word is the prefix of the slot views' names and at least one slot token has to
  // follow. A string that is too short is refused before anything is changed.
  if (tokens.size() < 2) {
    ErrorLog::printError("MatchMaker::initSlotsFromString(): Invalid selection string: %s\n", selection.c_str());
    return false;
  }
  // Comes first because the player's unsaved wiring is lost once the slots are emptied.
  compileAndClearAllSlots();
  ComponentTree* tree = ComponentTree::getInstance();
  // The views of the old slots go back to empty slots of the player's: one
  // the new selection leaves out would go on showing the old scenario's
  // vehicle and kind.
  for (const MatchSlot& old : mSlots) {
    // The view's name is built from the old prefix, so this has to run before mSlotPrefix is
    // replaced.
    if (auto* gui = dynamic_cast<VehicleSlot*>(tree->findComponent(slotViewName(mSlotPrefix, old.team, old.slotNumber)))) {
      gui->clearChoices();
      gui->setSlotType(kVehicleUnofficial);
    }
  }
  removeAllSlots();
  mSlotPrefix = tokens[0];
  tree->refreshMode(mSlotPrefix);

  int32_t teamCounts[kTeamCount] = {};
  std::set<std::string> seen;
  bool status = false;
  for (size_t index = 1; index < tokens.size(); ++index)
    applySlotToken(parseSlotToken(tokens[index], teamCounts), selection, seen, status);
  if (status) selectSlot(1, 1);
  return status;
}

// Several tokens may name the same slot. The first adds the slot and empties the view's list, the
// later ones only add choices: "11U-A" and "11U+B" give one slot that holds A and also offers B.
void MatchMaker::applySlotToken(const SlotToken& token, const std::string& selection, std::set<std::string>& seen,
                                bool& status) {
  const std::string guiName = slotViewName(mSlotPrefix, token.team, token.slotNumber);
  VehicleSlot* gui = dynamic_cast<VehicleSlot*>(ComponentTree::getInstance()->findComponent(guiName));
  // Left before the name goes into seen, so a slot without a view never enters the list.
  if (gui == nullptr) {
    ErrorLog::printError("MatchMaker::initSlotsFromString(): Couldn't find slot with name %s.\n", guiName.c_str());
    return;
  }
  const bool isNew = seen.insert(guiName).second;
  if (isNew) gui->clearChoices();

  MatchSlot prepared;
  prepared.team = token.team;
  prepared.slotNumber = token.slotNumber;
  bool official = false;
  switch (token.letter) {
  case 'R':
  case 'r':
    prepared.type = kVehicleOfficial;
    prepared.declaredOfficial = true;
    official = true;
    break;
  case 'T':
  case 't':
    prepared.type = kVehicleTutorial;
    break;
  case 'X':
  case 'x':
    ErrorLog::printError("MatchMaker::initSlotsFromString(): Found deprecated slot identifier 'X'.  Please change "
                         "it to U before shipping.\n");
    prepared.type = kVehicleUnofficial;
    break;
  case 'U':
  case 'u':
    prepared.type = kVehicleUnofficial;
    break;
  default:
    ErrorLog::printError("MatchMaker::initSlotsFromString: Unrecognized slot type: %c, skipping (%s).\n", token.letter,
                         selection.c_str());
    break;
  }
  const bool knownLetter = token.letter != '\0' && std::string("RrTtXxUu").find(token.letter) != std::string::npos;
  if (knownLetter) {
    gui->setSlotType(prepared.type);
    status = true;
  }
  // The slot has to be in the list before selectSlot looks for it. A name already in seen was
  // added by an earlier token, so currentSlot below is not null.
  if (isNew) mSlots.push_back(prepared);
  selectSlot(token.team, token.slotNumber);
  MatchSlot* current = currentSlot();
  current->vehicleSlot = gui;

  if (token.mark != '-' && token.mark != '+') {
    ErrorLog::printError("MatchMaker::initSlotsFromString: Third character of slot must be a hyphen or a plus (%s).\n",
                         selection.c_str());
    status = false;
    return;
  }
  if (!token.vehicle.empty()) {
    // A repeated token does not add its prepared slot, so the mark has to be set on the slot that
    // is in the list.
    if (official) current->declaredOfficial = true;
    // The mark '-' loads the vehicle at once, '+' only offers it as a choice.
    if (token.mark == '-' && !loadAIVehicle(token.vehicle, prepared.type)) {
      ErrorLog::printError("MatchMaker::initSlotsFromString: Couldn't find default vehicle %s (%s): %s.\n",
                           token.vehicle.c_str(), selection.c_str(), describeSlot(*current).c_str());
      // Kept so that describeNotReady can name the vehicle that was not found.
      current->missingDefault = token.vehicle;
      status = false;
    }
  }
  gui->addChoice(prepared.type, token.vehicle, token.mark == '-');
}

void MatchMaker::setScenarioPath(const std::string& path) {
  mScenarioPath = path;
  std::vector<std::string> parts;
  splitPath(path, parts);
  // loadAIVehicle puts a file name straight behind this directory.
  mScenarioDirectory = parts[1];
}

// When there is no such slot, the current one stays chosen.
bool MatchMaker::selectSlot(int32_t team, int32_t slotNumber) {
  for (size_t index = 0; index < mSlots.size(); ++index) {
    if (mSlots[index].team == team && mSlots[index].slotNumber == slotNumber) {
      mCurrentIndex = static_cast<int32_t>(index);
      return true;
    }
  }
  return false;
}

// Without a current slot the outputs are left as they were.
bool MatchMaker::getCurrentSlot(int32_t& team, int32_t& slotNumber) const {
  const MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  team = slot->team;
  slotNumber = slot->slotNumber;
  return true;
}

bool MatchMaker::isSlotEmpty(int32_t team, int32_t slotNumber) const {
  const MatchSlot* slot = findSlot(team, slotNumber);
  // A slot that does not exist is not empty either: the answer is false for it.
  return slot != nullptr && !slot->loaded;
}

bool MatchMaker::slotHasWiring(int32_t team, int32_t slotNumber) const {
  const MatchSlot* slot = findSlot(team, slotNumber);
  return slot != nullptr && slot->hasWiring;
}

std::string MatchMaker::getSlotVMFPath(int32_t team, int32_t slotNumber) const {
  const MatchSlot* slot = findSlot(team, slotNumber);
  return slot != nullptr ? slot->vmfPath : std::string();
}

std::string MatchMaker::getCurrentVMFPath() const {
  const MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->vmfPath : std::string();
}

std::string MatchMaker::getSlotExtends(int32_t team, int32_t slotNumber) {
  MatchSlot* slot = findSlot(team, slotNumber);
  return slot != nullptr ? slot->getWiringState().getExtends() : std::string();
}

std::string MatchMaker::getCurrentVehicleName() {
  MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->getWiringState().getName() : std::string();
}

std::string MatchMaker::getCurrentVehicleDescription() {
  MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->getWiringState().getDescription() : std::string();
}

bool MatchMaker::setCurrentVehicleDescription(const std::string& text) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  slot->getWiringState().setDescription(text);
  return true;
}

int32_t MatchMaker::getCurrentSlotType() const {
  const MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->type : kVehicleUnofficial;
}

int32_t MatchMaker::getCurrentTeam() const {
  const MatchSlot* slot = currentSlot();
  // Teams count from 1, so 0 stands for no current slot.
  return slot != nullptr ? slot->team : 0;
}

// declaredOfficial comes from the scenario and stays, while type follows each load. Once the
// player puts a vehicle of another kind into a slot declared with R, the two differ and the answer
// is false.
bool MatchMaker::officialSlotsIntact() const {
  for (const MatchSlot& slot : mSlots) {
    if (slot.declaredOfficial && slot.type != kVehicleOfficial) return false;
  }
  return true;
}

int32_t MatchMaker::getCurrentPointTotal() const {
  const MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->pointTotal : 0;
}

int32_t MatchMaker::getCurrentWeightTotal() const {
  const MatchSlot* slot = currentSlot();
  return slot != nullptr ? slot->weightTotal : 0;
}

bool MatchMaker::setCurrentPointTotal(int32_t newPointTotal) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  // A negative total is logged but stored all the same.
  if (newPointTotal < 0) reportFailedCheck("MatchMaker::setCurrentPointTotal", "newPointTotal >= 0");
  slot->pointTotal = newPointTotal;
  return true;
}

bool MatchMaker::setCurrentWeightTotal(int32_t newWeightTotal) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  if (newWeightTotal < 0) reportFailedCheck("MatchMaker::setCurrentWeightTotal", "newWeightTotal >= 0");
  slot->weightTotal = newWeightTotal;
  return true;
}

int32_t MatchMaker::getTeamPointTotal(int32_t team) const {
  // Added up as unsigned, where an overflow wraps instead of being undefined. Negative totals
  // still come out right: 100 and -20 give 80.
  uint32_t total = 0;
  for (const MatchSlot& slot : mSlots) {
    if (slot.team == team) total += static_cast<uint32_t>(slot.pointTotal);
  }
  return static_cast<int32_t>(total);
}

int32_t MatchMaker::getTeamWeightTotal(int32_t team) const {
  uint32_t total = 0;
  for (const MatchSlot& slot : mSlots) {
    if (slot.team == team) total += static_cast<uint32_t>(slot.weightTotal);
  }
  return static_cast<int32_t>(total);
}

int32_t MatchMaker::getTeamSlotCount(int32_t team) const {
  int32_t count = 0;
  for (const MatchSlot& slot : mSlots) {
    if (slot.team == team) ++count;
  }
  return count;
}

// Null while a slot is temporarily cleared, so that nobody fills a new wiring state that
// restoreClearedSlot would then replace. The two methods below hand out the same object as one of
// its base classes.
WiringState* MatchMaker::getCurrentWiringState() {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr || mSlotsTemporarilyCleared) return nullptr;
  return &slot->getWiringState();
}

CSSWiringState* MatchMaker::getCurrentCSSWS() { return getCurrentWiringState(); }

WSMWiringState* MatchMaker::getCurrentWSMWS() {
  if (mSlotsTemporarilyCleared) {
    ErrorLog::printError("MatchMaker::getCurrentWSMWS(): Slot has been temporarily cleared, cannot call this "
                         "function.\n");
    return nullptr;
  }
  return getCurrentWiringState();
}

// Team, number, type and view stay, so the slot can be filled again. Nothing is saved here; a
// caller that wants to keep the wiring has to run saveSlot or compileAllSlots before.
void MatchMaker::clearSlotContents(MatchSlot& slot) {
  slot.releaseWiringState();
  slot.loaded = false;
  slot.hasWiring = false;
  slot.pointTotal = 0;
  slot.weightTotal = 0;
  slot.chassisModel.clear();
  slot.vmfPath.clear();
}

void MatchMaker::clearSlot(MatchSlot* slot) {
  if (slot == nullptr) {
    reportFailedCheck("MatchMaker::clearSlot", "currentSlot");
    return;
  }
  clearSlotContents(*slot);
}

void MatchMaker::clearAllSlots() {
  for (MatchSlot& slot : mSlots) clearSlotContents(slot);
}

// Empties each slot whose vehicle was loaded from the path, whatever the case of its letters, and
// has its view forget that choice. Returns how many slots were emptied.
int MatchMaker::clearSlotsHolding(const std::string& vmfPath) {
  int cleared = 0;
  for (MatchSlot& slot : mSlots) {
    // Slots without a path are passed over, so an empty slot never counts as holding the vehicle.
    if (slot.vmfPath.empty() || compareStringsNoCase(slot.vmfPath, vmfPath) != 0) continue;
    clearSlotContents(slot);
    if (slot.vehicleSlot != nullptr) slot.vehicleSlot->getContainedSlot().forgetChoices(vmfPath);
    ++cleared;
  }
  return cleared;
}

void MatchMaker::releasePlayersVehicles() {
  // Compiled first, since the wiring is gone once the slots are cleared.
  compileAndClearAllSlots();
  for (MatchSlot& slot : mSlots) {
    if (slot.vehicleSlot != nullptr) slot.vehicleSlot->getContainedSlot().forgetChoices(std::string());
  }
}

void MatchMaker::removeAllSlots() {
  mSlots.clear();
  // Without this reset the index could point at a slot of the next list that nobody chose.
  mCurrentIndex = -1;
}

// Starts a change that restoreClearedSlot takes back or confirmClearedSlot makes final. Until one
// of them runs, loadSlot refuses and getCurrentWiringState gives null.
void MatchMaker::clearCurrentSlotTemporarily() {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return;
  // The backup has to be taken before the contents are cleared.
  mClearedSlotBackup = *slot;
  clearSlotContents(*slot);
  mSlotsTemporarilyCleared = true;
}

// Writes the backup into the slot that is current now, so the selection must not change between
// clearing and restoring.
void MatchMaker::restoreClearedSlot() {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return;
  slot->copyContents(mClearedSlotBackup);
  confirmClearedSlot();
}

// Drops the backup and opens the slots for loading again; a caller that means to fill the cleared
// slot calls this before loadSlot.
void MatchMaker::confirmClearedSlot() {
  mClearedSlotBackup = MatchSlot();
  mSlotsTemporarilyCleared = false;
}

int MatchMaker::giveBackScenarioVehicles() {
  int32_t team = 0;
  int32_t number = 0;
  // Giving a vehicle back may select other slots, so the player's choice is noted here and put
  // back at the end.
  const bool hadCurrent = getCurrentSlot(team, number);
  int given = 0;
  // By team and number: loading a vehicle may change the list.
  std::vector<std::pair<int32_t, int32_t>> slots;
  for (const MatchSlot& slot : mSlots) slots.emplace_back(slot.team, slot.slotNumber);
  for (const auto& [slotTeam, slotNumber] : slots) {
    // Looked up anew each time, and passed over if the slot has gone in the meantime.
    const MatchSlot* slot = findSlot(slotTeam, slotNumber);
    if (slot != nullptr && slot->vehicleSlot != nullptr && slot->vehicleSlot->giveBackScenarioVehicle()) ++given;
  }
  if (hadCurrent) selectSlot(team, number);
  return given;
}

std::string MatchMaker::describeScenario(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  // The compiler names a class file after its class, and the class after
  // its source file.
  return "the scenario " + parts[2] + " (its source " + parts[2] + ".ice, compiled to " + path + ")";
}

std::string MatchMaker::describeSlot(const MatchSlot& slot) const {
  std::string text = "team " + std::to_string(slot.team) + ", slot " + std::to_string(slot.slotNumber);
  if (mScenarioPath.empty()) return text;
  return text + " of " + describeScenario(mScenarioPath);
}

// Names the first thing in the way of a start, the arena before the slots, or gives an empty text
// when there is none. The conditions are those of checkReady.
std::string MatchMaker::describeNotReady() const {
  if (!MatchWorld::current().hasArena()) return "No scenario is loaded: choose one on the Scenarios screen.";
  for (const MatchSlot& slot : mSlots) {
    if (slot.loaded) continue;
    std::string text = describeSlot(slot);
    // Turns "team 1, slot 2" into "Team 1, slot 2" for the start of a sentence. toupper is
    // undefined for negative values, hence the cast to unsigned char.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!slot.missingDefault.empty()) {
      return text + " holds no vehicle: its default vehicle " + slot.missingDefault + " is neither in " +
             (mScenarioDirectory.empty() ? std::string("the scenario's folder") : mScenarioDirectory) + " nor in " +
             kAIVehicleFolder + ".";
    }
    return text + " holds no vehicle: put one into it on the Vehicles screen.";
  }
  return std::string();
}

// 0 means ready, 1 no arena, 2 an empty slot and 3 both. The loop stops at the first empty slot,
// as a second one would raise the sum to 4.
int32_t MatchMaker::checkReady() const {
  int32_t value = MatchWorld::current().hasArena() ? 0 : 1;
  for (const MatchSlot& slot : mSlots) {
    if (!slot.loaded) {
      value += 2;
      break;
    }
  }
  return value;
}

// --- saving and compiling the slots' vehicles ---

void postConsoleText(const std::string& text) {
  if (text.empty()) return;
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, 0, 0, 0.0f, text));
}

// Appends to messages what the player should read and returns whether the vehicle was saved and
// built. If it was not, an empty saveFailure means that the text in the buffer tells why.
bool MatchMaker::saveAndCompile(MatchSlot& slot, std::string& messages) {
  WiringState& wiring = slot.getWiringState();
  std::ostringstream buffer;
  const bool done = wiring.saveAndCompileIfDirty(buffer);
  // A vehicle made from a chassis or renamed has its own class only now; until this point the slot
  // carries the path of the class it was loaded from.
  if (done) slot.vmfPath = wiring.getVMFPath(wiring.getName());
  if (done || wiring.saveFailure().empty()) {
    messages += buffer.str();
    return done;
  }
  // A file the system would not write: the player hears which vehicle and
  // why (the file's own line is in the log).
  const std::string told =
      XMsg("CANTSAVEVEHICLE", xarg("name", wiring.getName()), xarg("reason", wiring.saveFailure())).str();
  // Keeps the first failure of a run; compileAllSlots empties it before it starts.
  if (mReadyFailure.empty()) mReadyFailure = told;
  messages += told + "\n";
  return false;
}

bool MatchMaker::compileAllSlots() {
  bool result = true;
  mReadyFailure.clear();
  std::string messages;
  for (MatchSlot& slot : mSlots) {
    // Slots without a wiring document, such as those filled by loadAIVehicle, have nothing to
    // build. The loop goes on after a failure, so the others are still built and the player gets
    // the messages of all of them at once.
    if (slot.loaded && slot.hasWiring && !saveAndCompile(slot, messages)) result = false;
  }
  postConsoleText(messages);
  return result;
}

void MatchMaker::saveSlot(MatchSlot* slot) {
  // Null stands for the current slot.
  if (slot == nullptr) slot = currentSlot();
  // A vehicle without a wiring document has nothing to save.
  if (slot == nullptr || !slot->loaded || !slot->hasWiring) return;
  std::string messages;
  saveAndCompile(*slot, messages);
  postConsoleText(messages);
}

void MatchMaker::compileAndClearAllSlots() {
  // Has to come before clearing, which releases the wiring that is compiled here.
  compileAllSlots();
  clearAllSlots();
}

// Lists each slot with the path of its class; an empty slot is listed too, with an empty path.
MatchLineup MatchMaker::lineup() const {
  MatchLineup made;
  made.scenario = mScenarioPath;
  made.slots.reserve(mSlots.size());
  for (const MatchSlot& slot : mSlots) made.slots.push_back({slot.team, slot.slotNumber, slot.vmfPath});
  return made;
}

void MatchMaker::handOverLineup() const { MatchWorld::current().setMatchLineup(lineup()); }

int32_t MatchMaker::matchDefinitelyReady() {
  int32_t value = checkReady();
  // Compiles only when nothing simpler is in the way. A failed build gives 2, the same value as an
  // empty slot.
  if (value == 0 && !compileAllSlots()) value = 2;
  return value;
}

// --- loading the slots' vehicles and their wiring ---

namespace {

void logIfEnabled(char letter, const std::string& text) {
  // Errors are printed without asking; other letters only when their kind of log is switched on.
  if (letter == 'e') {
    errorlog::printErrorText(text);
  } else if (ErrorLog::isEnabled(letter)) {
    ErrorLog::printString(text);
  }
}

void announce(const ComponentProxy& proxy) {
  Event event;
  fillComponentAddedEvent(proxy, event);
  // The event is a local object passed by address, so it is processed on the spot, whereas queue
  // hands its event to the dispatcher's list.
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

bool opens(const std::string& path) {
  PackedFile file;
  file.open(path);
  return !file.eof();
}

}  // namespace

// Puts the vehicle or chassis at the path into the current slot. A chassis becomes a new vehicle
// of the player's, or the bare one made before; a tutorial vehicle, or one whose name a slot
// already uses, is copied under a new name. mLoadRefusal is set ahead of each check to the reason
// that would apply, so it tells why after a false return and is empty after success.
bool MatchMaker::loadSlot(const std::string& path, int32_t kind) {
  mLoadRefusal = "another slot is being changed";
  if (mSlotsTemporarilyCleared) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): A slot has been cleared temporarily, cannot do anything "
                         "significant.\n",
                         path.c_str());
    return false;
  }
  mLoadRefusal = "no slot is chosen";
  if (currentSlot() == nullptr) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): You must make a slot current before loading it.\n", path.c_str());
    return false;
  }
  RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy(path));
  mLoadRefusal = "its class could not be loaded";
  if (!proxy->isLoaded()) {
    ErrorLog::printError("MatchMaker::loadSlot(%s): Vehicle couldn't be loaded.\n", path.c_str());
    return false;
  }
  currentSlot()->type = kind;
  // The vehicle still in the slot is saved before the new one takes over its wiring state.
  saveSlot();
  // Asked before loading: the search covers the current slot too, and afterwards it would find the
  // very vehicle just loaded.
  const bool copyNeeded = isVehicleNameInUse(path) || kind == kVehicleTutorial;

  MatchSlot* slot = currentSlot();
  WiringState& wiring = slot->getWiringState();
  const bool fromChassis = dynamic_cast<ChassisVM*>(proxy->getVM()) != nullptr;
  bool hasWiring = false;
  if (fromChassis) {
    std::string chassis;
    vehicleNameFromPath(path, chassis);
    const std::string user = UserRecord::getInstance()->getCurrentUserName();
    // For a user called player and a file HeavyChassis the candidate is player_HeavyChassis, then
    // player_Heavy once the seven letters of Chassis are cut out. makeIdentifier runs again
    // because the user's name has not been through it yet.
    std::string candidate = user + "_" + vehicleNameCandidate(path);
    const std::string::size_type at = candidate.find("Chassis");
    if (at != std::string::npos) candidate.erase(at, 7);
    ICECompiler::makeIdentifier(candidate);
    const std::string description = "Created by " + user + ", based on " + chassis + ".";
    // An empty name means there is no bare vehicle to use again, and a new unique name is made.
    // Vehicles in other slots are ruled out, so that two slots never share one.
    std::string name = wiring.findBareVehicle(namesOfOtherSlots(), candidate, chassis, description);
    mReusedBareVehicle = !name.empty();
    if (name.empty()) name = makeUniqueVehicleName(chassis, candidate);
    hasWiring = wiring.resetVehicle(chassis, name, description);
    queue(EvVehicleCreatedUI, chassis);
  } else {
    hasWiring = loadAndUpdateCost(*proxy);
    queue(EvVehicleLoadedUI);
  }
  // Loading sends events whose handlers may change the list, so the slot is fetched again.
  slot = currentSlot();
  slot->hasWiring = hasWiring;
  slot->loaded = true;

  if (copyNeeded) {
    // The copy is made from the wiring document, so without one there is nothing to copy, and the
    // half-filled slot is emptied.
    if (!hasWiring) {
      mLoadRefusal = "it has no wiring of its own to copy";
      logIfEnabled('e', "MatchMaker::loadSlot(" + path + "): Can't copy/rename without wst file.\n");
      clearSlot(currentSlot());
      return false;
    }
    if (!copyVehicleIntoCurrentSlot(path)) {
      mLoadRefusal = "it could not be copied";
      ErrorLog::printError("MatchMaker::loadSlot(%s): Couldn't copy the vehicle, slot cleared.\n", path.c_str());
      clearSlot(currentSlot());
      return false;
    }
    slot = currentSlot();
    slot->type = kVehicleUser;
    WiringState& copied = slot->getWiringState();
    // From here on the proxy has to stand for the copy, or the slot would be given the path of the
    // original class.
    proxy = new VMProxyFor<VehicleVM>(copied.getVMFPath(copied.getName()), kVehicleSystemObject);
  }

  VehicleVM* vm = dynamic_cast<VehicleVM*>(proxy->getVM());
  if (vm == nullptr) {
    mLoadRefusal = "it is no vehicle";
    logIfEnabled('e', "MatchMaker::loadSlot tried to load a VM, but failed.");
    clearSlot(currentSlot());
    return false;
  }
  slot = currentSlot();
  slot->chassisModel = vm->getChassisName();
  WiringState& loaded = slot->getWiringState();
  const bool asSaved = loaded.getState() == WiringState::Clean;
  loaded.setChassisModel(slot->chassisModel);
  // The chassis model is no part of the document: a vehicle read from its
  // own document stays as saved, and the match start builds it only when
  // its class is missing or older.
  if (asSaved) loaded.setValid();
  slot->vmfPath = vm->getVMFName();
  // Needs the chassis model, which was set on the slot above.
  if (fromChassis) applyChassisGrid();
  mLoadRefusal.clear();
  return true;
}

// Loads the wiring into the current slot and announces its components, whose events carry cost and
// weight. The result tells whether the vehicle has a wiring document, not whether loading worked.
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
  // Without a document the class itself is asked for its component classes, as one text with
  // blanks between them: "Radar Turret" gives two announcements. A class the catalog does not know
  // is only logged.
  ICEfunc<std::string> listed(vm, "specifyComponents");
  std::vector<std::string> classes;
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

// Announces the placed components first and the logic components after them. A null entry is
// logged and skipped, so the others are still counted.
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
  std::string path = mScenarioDirectory + name;
  // The scenario's own folder goes first, so a vehicle there is taken before one of the same name
  // in the common folder.
  if (!opens(path)) {
    path = kAIVehicleFolder + name;
    if (!opens(path)) {
      const MatchSlot* slot = currentSlot();
      logIfEnabled('e', "Can't open VMF file for AI vehicle " + name + " (looked for " + mScenarioDirectory + name +
                            " and " + path + ")" + (slot != nullptr ? ": " + describeSlot(*slot) : std::string()));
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
  // The result is not needed: hasWiring is set to false below even if a document was found, which
  // keeps saveSlot and compileAllSlots away from this vehicle.
  loadAndUpdateCost(*proxy);
  MatchSlot* slot = currentSlot();
  slot->hasWiring = false;
  slot->loaded = true;
  slot->missingDefault.clear();
  slot->vmfPath = path;
  const VehicleVM* vm = dynamic_cast<VehicleVM*>(proxy->getVM());
  slot->chassisModel = vm != nullptr ? vm->getChassisName() : std::string();
  return true;
}

bool MatchMaker::isVehicleNameInUse(const std::string& path) {
  std::string name;
  vehicleNameFromPath(path, name);
  for (MatchSlot& slot : mSlots) {
    if (compareStringsNoCase(slot.getWiringState().getName(), name) == 0 &&
        slot.getWiringState().getName().size() == name.size()) {
      return true;
    }
  }
  return false;
}

// The current slot is left out, since its own name is about to be replaced or may be used again.
std::set<std::string> MatchMaker::namesOfOtherSlots() {
  std::set<std::string> taken;
  const MatchSlot* current = currentSlot();
  for (MatchSlot& slot : mSlots) {
    if (&slot != current) taken.insert(slot.getWiringState().getName());
  }
  return taken;
}

std::string MatchMaker::makeUniqueVehicleName(const std::string& reserved, const std::string& candidate) {
  MatchSlot* current = currentSlot();
  if (current == nullptr) return kNoCurrentSlot;
  std::set<std::string> taken = namesOfOtherSlots();
  // The reserved name counts as taken, so a new vehicle cannot be called like its chassis, nor a
  // copy like its source.
  taken.insert(reserved);
  return current->getWiringState().makeUniqueVehicleName(taken, candidate);
}

// Expects the source's wiring to be in the current slot already, as copyVehicle is given nothing
// but the new name.
bool MatchMaker::copyVehicleIntoCurrentSlot(const std::string& path) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  const std::string source = vehicleNameCandidate(path);
  // The source's name is both reserved and the candidate, so the copy gets a name derived from it
  // but not the same.
  const std::string name = makeUniqueVehicleName(source, source);
  slot = currentSlot();
  const bool saved = slot->getWiringState().copyVehicle(name);
  // The view is told only after the copy was saved, so it does not show a name without a vehicle.
  if (saved && slot->vehicleSlot != nullptr) slot->vehicleSlot->setVehicleName(name);
  return saved;
}

bool MatchMaker::renameCurrentVehicle(const std::string& newName) {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr) return false;
  std::string reduced = newName;
  ICECompiler::makeIdentifier(reduced);
  // A name is taken only if makeIdentifier leaves it unchanged; it is refused rather than quietly
  // altered, so the player never gets a name that was not typed.
  if (newName.empty() || reduced != newName) {
    ErrorLog::printError("MatchMaker::renameCurrentVehicle(%s): not a vehicle name.\n", newName.c_str());
    return false;
  }
  const bool done = slot->getWiringState().renameVehicle(newName);
  if (done && slot->vehicleSlot != nullptr) slot->vehicleSlot->setVehicleName(newName);
  return done;
}

// Gives a vehicle just made from a chassis the grid of that chassis. Without a chassis model there
// is nothing to look up, and it returns quietly.
void MatchMaker::applyChassisGrid() {
  MatchSlot* slot = currentSlot();
  if (slot == nullptr || slot->chassisModel.empty()) return;
  const PhysicsData* physics =
      dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(slot->chassisModel));
  if (physics == nullptr) {
    reportFailedCheck("MatchMaker::applyChassisGrid", "physicsData");
    return;
  }
  CSSWiringState* css = getCurrentCSSWS();
  if (css == nullptr) return;
  css->setGridList(physics->getAPGridList());
  css->setChassisModel(slot->chassisModel);
}
