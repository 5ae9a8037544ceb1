// Compiled alone: its gInstance has the name of the other screen managers' here.
#include "screens/vehicle/VehicleScreenManager.h"

#include "assets/PackedFile.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "construction/VehicleHoloBox.h"
#include "match/MatchMaker.h"
#include "match/MatchSetup.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "screens/login/PlayerNames.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/TextBoxUI.h"
#include "util/ConsoleCommand.h"
#include "util/StringUtil.h"
#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/SlowableClock.h"
#include "util/XMsg.h"
#include "wiring/IceName.h"
#include "wiring/MatchFacts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Made by the first getInstance and set back to null by destroyInstance, so a later getInstance
// starts with a fresh manager.
VehicleScreenManager* gInstance = nullptr;

// A local static is built at its first use, so the clock can be set or read whatever the order of
// static initialisation. An empty function means SDL's ticks.
VehicleScreenManager::TickSource& tickSource() {
  static VehicleScreenManager::TickSource ticks;
  return ticks;
}

uint32_t nowMs() { return tickSource() ? tickSource()() : SlowableClock::sdlTicks(); }

// The console line under every screen.
void say(const std::string& text, bool failure = false) {
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0,
                                  failure ? kConsoleLineFailure : 0, 0, 0.0f, text));
}

std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// A stored vehicle's class file of the user: "Vehicles/<user>/...vmf",
// with no ".." component.
bool isUsersVehicleFile(const std::string& path, const std::string& user) {
  const std::string folder = "Vehicles/" + user + "/";
  const std::string extension = ".vmf";
  // An empty user would turn the folder into "Vehicles//", which belongs to nobody.
  if (user.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  // At least one character must stand between folder and extension: for user Bob,
  // "Vehicles/Bob/.vmf" has 17 characters, exactly 13 + 4, and is refused.
  if (path.size() <= folder.size() + extension.size()) return false;
  if (path.compare(path.size() - extension.size(), extension.size(), extension) != 0) return false;
  // Walks the parts between slashes. "Vehicles/Bob/../Ann/Tank.vmf" starts with the right folder
  // but is refused at its third part, while a name such as "a..b" passes because only a whole part
  // counts.
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

class GrantChassisCommand : public ConsoleCommand {
public:
  GrantChassisCommand() : ConsoleCommand("grantChassis") {}
  std::string executeArgs(const Words& words) override {
    // The first word is the command itself, so the chassis is the second.
    if (words.size() < 2) return getUsage();
    if (!VehicleScreenManager::getInstance()->grantNewChassis(words[1])) {
      return printableText(words[1]) + " not granted: a chassis is named by its folder of the game folder and its "
                                       "name, of letters, digits and _ (Vehicles/HoverM).\n";
    }
    return words[1] + " granted.\n";
  }
  std::string getUsage() override {
    return "Usage: grantChassis directory/chassisName\ne.g.:  grantChassis Vehicles/HoverM\n"
           "Grants you access to a new chassis type.\n";
  }
  bool showInHelp() override { return false; }
};

GrantChassisCommand theGrantChassisCommand;

}  // namespace

VehicleScreenManager* VehicleScreenManager::getInstance() {
  if (gInstance == nullptr) gInstance = new VehicleScreenManager;
  return gInstance;
}

void VehicleScreenManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

VehicleScreenManager::VehicleScreenManager() : HoloScreenManager(kHoloBoxName) {}

void VehicleScreenManager::getChassisList(std::vector<std::string>& chassis) { UserRecord::getChassisList(chassis); }

bool VehicleScreenManager::grantNewChassis(const std::string& chassis) { return grantChassisToUser(chassis); }

void VehicleScreenManager::setTickSource(TickSource ticks) { tickSource() = std::move(ticks); }

bool VehicleScreenManager::findComponents() {
  // When the base class answers false, the pointers below keep their values. handleEvent calls
  // this before each event and does not look at the answer.
  if (!HoloScreenManager::findComponents()) return false;
  ComponentTree* tree = ComponentTree::getInstance();
  mVehicleName = tree->crucialComponentPtrWithName<EditField>("VehicleName");
  // A key this rule refuses comes back as EvKeyIgnoredUI, which editNameOrDescription answers with
  // a console line.
  mVehicleName->setTypingRule(isNameCharacter, kMaxVehicleNameLength);
  mVehicleDescription = tree->crucialComponentPtrWithName<TextBoxUI>("VehicleDescription");
  mComponentButton = tree->crucialComponentPtrWithName<Button>("ComponentButton");
  mWiringButton = tree->crucialComponentPtrWithName<Button>("WiringButton");
  mDeleteVehicleButton = tree->crucialComponentPtrWithName<Button>("DeleteVehicle");
  mClearSlotButton = tree->crucialComponentPtrWithName<Button>("ClearSlot");
  mComponentVehicleNameLabel = tree->crucialComponentPtrWithName<Label>("ComponentVehicleNameLabel");
  mWiringVehicleNameLabel = tree->crucialComponentPtrWithName<Label>("WiringVehicleNameLabel");
  mVehicleHB = tree->crucialComponentPtrWithName<VehicleHoloBox>(kHoloBoxName);
  return true;
}

// Not a plain test: a true answer has also made the slot current. VehiclePIP calls it too, so one
// event may select the same slot more than once. On false, name, description and slot are left
// untouched.
bool VehicleScreenManager::slotVehicleSelected(const Event& event, std::string& name, std::string& description,
                                               VehicleSlot** slot) {
  if (event.type != EvSlotVehicleSelected || event.sender.empty() || event.i == 0) return false;
  VehicleSlot* view = dynamic_cast<VehicleSlot*>(ComponentTree::getInstance()->findComponent(event.sender));
  if (view == nullptr) return false;
  MatchMaker* match = MatchMaker::getInstance();
  // Two numbers are packed into one, a byte each: 0x0102 selects (1, 2). This must come before the
  // two reads below, which answer for the current vehicle.
  match->selectSlot((event.i >> 8) & 0xFF, event.i & 0xFF);
  name = match->getCurrentVehicleName();
  description = match->getCurrentVehicleDescription();
  if (slot != nullptr) *slot = view;
  return true;
}

bool VehicleScreenManager::vehicleBrickSelected(const Event& event, std::string& name, std::string& description,
                                                HoloBrick** brick) {
  if (event.type != EvMajorChange || event.sender.empty()) return false;
  HoloBrick* found = dynamic_cast<HoloBrick*>(ComponentTree::getInstance()->findComponent(event.sender));
  if (found == nullptr || !found->isVehicleKind()) return false;
  // The helper fills in cost and weight as well; neither is passed on to the caller.
  int pointCost = 0;
  int weight = 0;
  getDescriptionPartsAndWeight(event, name, description, pointCost, weight);
  if (brick != nullptr) *brick = found;
  return true;
}

// The widgets must be bound before this is called, as none of the pointers is checked. The two
// labels repeat the name for the component and wiring screens.
void VehicleScreenManager::showVehicleName(const std::string& name) {
  mVehicleName->setText(name);
  mComponentVehicleNameLabel->setText(name);
  mWiringVehicleNameLabel->setText(name);
  MatchFacts::current().updateSlotLabels();
}

void VehicleScreenManager::setEditing(bool editable) {
  mComponentButton->setEnabled(editable);
  mWiringButton->setEnabled(editable);
  mVehicleName->setEditable(editable);
  mVehicleDescription->setEditable(editable);
  // handleEvent passes events to editNameOrDescription only while this is set, so it must change
  // together with the widgets.
  mEditable = editable;
}

// Runs before each event is handled. Only editing that was on is marked as held, so fields that
// were closed before the match stay closed after it.
void VehicleScreenManager::holdEditingOverMatch() {
  const bool underWay = ConsoleToggler::matchUnderWay();
  if (underWay && mEditable) {
    setEditing(false);
    mEditingHeld = true;
  } else if (!underWay && mEditingHeld) {
    mEditingHeld = false;
    // The selection may have changed during the match, so the slot is asked again before editing
    // comes back.
    if (mSelectedSlot != nullptr && mSelectedSlot->hasEditableVehicle()) setEditing(true);
  }
}

void VehicleScreenManager::clearFields() {
  mVehicleName->setText(std::string());
  mVehicleDescription->setText(std::string());
  disableEditing();
  // Without this the end of a match would open the emptied fields for editing.
  mEditingHeld = false;
}

// Each event goes through the same steps: bind the widgets, follow the match's state, handle the
// event as a slot choice, a brick choice or one of the types in the switch, then edit if allowed
// and refresh the Delete button.
bool VehicleScreenManager::handleEvent(Event& event) {
  findComponents();
  holdEditingOverMatch();
  std::string name;
  std::string description;
  VehicleSlot* slot = nullptr;
  if (slotVehicleSelected(event, name, description, &slot)) {
    showVehicleName(name);
    // A description is kept on one line with '|' for each line break; editNameOrDescription turns
    // the breaks back into '|'.
    mVehicleDescription->setText(replaced(description, '|', '\n'));
    mVehicleDescription->rewrapRows(0, -1);
    // The old slot loses its highlight first, so choosing the same slot twice still leaves it
    // highlighted.
    if (mSelectedSlot != nullptr) mSelectedSlot->setHighlighted(false);
    mSelectedSlot = slot;
    mSelectedSlot->setHighlighted(true);
    if (!mSelectedSlot->hasEditableVehicle()) {
      disableEditing();
    } else if (ConsoleToggler::refuseVehicleChange()) {
      disableEditing();
      // The vehicle could be edited but for the match, so holdEditingOverMatch is to open the
      // fields once the match is over.
      mEditingHeld = true;
    } else {
      enableEditing();
    }
    EventDispatcher::addEvent(Event(EvHBVehicleSelectedUI));
  } else if (vehicleBrickSelected(event, name, description, nullptr)) {
    // Only the name field changes here: the labels of the component and wiring screens keep the
    // slot's vehicle, which is still the current one.
    mVehicleName->setText(name);
    mVehicleDescription->setText(description);
    // Edits are written to the current slot's vehicle, so a name typed while a brick is shown
    // would land on the wrong vehicle.
    disableEditing();
    if (mSelectedSlot != nullptr) mSelectedSlot->setHighlighted(false);
    // With no selected slot, holdEditingOverMatch does not reopen the fields after a match either.
    mSelectedSlot = nullptr;
    Event shown(EvSlotVehicleSelectedUI);
    shown.s = name;
    EventDispatcher::addEvent(shown);
    Event help(EvHelpSelection, "Vehicle");
    help.s = name;
    EventDispatcher::addEvent(help);
  } else {
    switch (event.type) {
      case EvDoClearVehicleSlot: {
        // Without a current slot there is nothing to clear.
        MatchMaker* match = MatchMaker::getInstance();
        if (match->currentSlot() == nullptr || ConsoleToggler::refuseVehicleChange()) break;
        match->clearCurrentSlotTemporarily();
        match->confirmClearedSlot();
        Event cleared(EvCurrentVehicleSlotCleared);
        EventDispatcher::processSingleEvent(&cleared);
        clearFields();
        break;
      }
      // The fields would otherwise go on showing a vehicle that has left the slot or belongs to
      // the previous user.
      case EvCurrentVehicleSlotCleared:
      case EvLoginUserChanged:
        clearFields();
        break;
      case EvDoDeleteUserVehicle:
        if (!ConsoleToggler::refuseVehicleChange()) deleteSelectedVehicle();
        break;
      case EvSetConsoleMode:
        // Over a match nothing has changed since Go compiled the slots.
        if (event.s == kModeName && !ConsoleToggler::matchUnderWay()) MatchMaker::getInstance()->compileAllSlots();
        break;
      case EvVehicleCompiled:
        // A vehicle may be compiled while another root than the console is
        // on top (the match's countdown, the results, the help screen): the
        // component tree hands an untargeted notice to the top root alone.
        if (mVehicleHB) mVehicleHB->vehicleCompiled(event.s);
        break;
      default:
        HoloScreenManager::handleEvent(event);
        break;
    }
  }
  // Tested after the event is handled, so a choice that has just turned editing on or off already
  // counts.
  if (mEditable) editNameOrDescription(event);
  // The box's selection and the user can both change with an event, so the button is worked out
  // anew each time.
  updateDeleteButton();
  return false;
}

std::string VehicleScreenManager::deletableVehicle() const {
  if (mVehicleHB == nullptr || !mVehicleHB->isSelectionBelowFirstRow()) return std::string();
  const std::string& selected = mVehicleHB->getSelectedName();
  const std::string prefix = HoloBrick::namePrefix();
  // The box names its bricks with a prefix before the path. A name without it gives an empty path,
  // which isUsersVehicleFile then refuses.
  const std::string path = selected.compare(0, prefix.size(), prefix) == 0 ? selected.substr(prefix.size()) : "";
  return isUsersVehicleFile(path, MatchFacts::current().getCurrentUserName()) ? path : std::string();
}

void VehicleScreenManager::updateDeleteButton() {
  if (mDeleteVehicleButton == nullptr) return;
  const bool deletable = !deletableVehicle().empty();
  // Nothing is set when the state already fits. The test for an empty hover text lets the first
  // call through even if the button's state happens to be right.
  if (deletable == mDeleteVehicleButton->isEnabled() && !mDeleteVehicleButton->getQuickHelp().empty()) return;
  mDeleteVehicleButton->setEnabled(deletable);
  mDeleteVehicleButton->setQuickHelp(deletable ? kDeleteHelp : kNothingToDeleteHelp);
}

// Decides afresh from the box's selection at each press. A press either asks or deletes, and the
// remembered path and time tell which.
void VehicleScreenManager::deleteSelectedVehicle() {
  const std::string path = deletableVehicle();
  if (path.empty()) {
    // A selection that is not the user's own file is logged; a press with nothing chosen ends
    // quietly.
    if (mVehicleHB != nullptr && mVehicleHB->isSelectionBelowFirstRow()) {
      ErrorLog::printError("VehicleScreenManager: will not delete '%s'.\n", mVehicleHB->getSelectedName().c_str());
    }
    return;
  }
  // Dropping four characters is right because deletableVehicle returns only paths that end in
  // ".vmf": "Vehicles/Bob/Tank.vmf" gives the base "Vehicles/Bob/Tank" and the vehicle "Tank".
  const std::string base = path.substr(0, path.size() - 4);
  const std::string vehicle = base.substr(base.rfind('/') + 1);
  // A vehicle goes for good: the first press asks, a second one soon
  // after deletes.
  const uint32_t now = nowMs();
  // Unsigned subtraction holds when the clock wraps: asked at 4294967000 and pressed again at 704,
  // the difference is 1000 ms. Exactly 5000 ms still deletes; a later press, or one on another
  // vehicle, asks anew.
  if (path != mDeleteAsked || now - mDeleteAskedAt > kDeleteConfirmMs) {
    mDeleteAsked = path;
    mDeleteAskedAt = now;
    say(XMsg("CONFIRM_DELETE_VEHICLE", xarg("name", vehicle),
             xarg("seconds", static_cast<int>(kDeleteConfirmMs / 1000)))
            .str());
    return;
  }
  // Forgotten before the attempt, so after a failure the next press asks again.
  mDeleteAsked.clear();
  Event deleted(EvUserVehicleDeleted);
  deleted.s = path;
  // The class first: while it stays, the vehicle stays listed, and a
  // vehicle that could not be deleted is still there to try again.
  std::string failed;
  for (const std::string& file : {path, base + ".wst", base + ".ice"}) {
    int failure = 0;
    // A file that does not exist counts as deleted, so a vehicle without a ".wst" or ".ice" file
    // raises no complaint.
    if (PackedFile::deleteFile(file, failure) || failure == ENOENT) continue;
    const std::string reason = std::strerror(failure);
    if (file == path) {
      say(XMsg("CANT_DELETE_VEHICLE", xarg("name", vehicle), xarg("file", file), xarg("reason", reason)).str(), true);
      return;
    }
    // Only the first failure is reported, but the loop still tries the remaining file.
    if (failed.empty()) failed = file + ": " + reason;
  }
  // The slots are emptied before the notice goes out, so whoever handles it no longer meets the
  // deleted vehicle there. The count picks the message at the end.
  const int slots = ::clearSlotsHolding(path);
  clearFields();
  EventDispatcher::processSingleEvent(&deleted);
  if (!failed.empty()) {
    say(XMsg("VEHICLE_PARTLY_DELETED", xarg("name", vehicle), xarg("failure", failed)).str(), true);
  } else {
    say(XMsg(slots > 0 ? "VEHICLE_DELETED_FROM_SLOT" : "VEHICLE_DELETED", xarg("name", vehicle)).str());
  }
}

// Called only while editing is on, so the current slot's vehicle is the one shown. The sender
// tells name from description, and a change is taken over at EvMajorChange, not at each key.
void VehicleScreenManager::editNameOrDescription(const Event& event) {
  MatchMaker* match = MatchMaker::getInstance();
  if (sameNameIgnoringCase(event.sender, mVehicleName->getName())) {
    if (event.type == EvKeyIgnoredUI) {
      // A key the name field refused as it was typed: said once.
      const std::string line =
          mKeyRefusals.lineFor(event.i, event.s, XMsg("VEHICLE_NAME_CHARACTERS").str(),
                               XMsg("VEHICLE_NAME_FULL", xarg("max", static_cast<int>(kMaxVehicleNameLength))).str());
      if (!line.empty()) say(line);
      return;
    }
    if (event.type != EvMajorChange) return;
    mKeyRefusals.committed();
    const std::string current = match->getCurrentVehicleName();
    // Read before the rename, because the notice sent afterwards must name the file the vehicle
    // had until now.
    const std::string file = match->getCurrentVMFPath();
    // The name becomes a file name: reduced to an identifier first.
    const std::string wanted = reducePlayerName(event.s);
    // Nothing usable is left of the typed text, so the field returns to the name the vehicle still
    // has.
    if (wanted.empty()) {
      mVehicleName->setText(current);
      return;
    }
    // The length is measured after the reduction, so a longer typed text passes if what remains of
    // it fits.
    if (wanted.size() > kMaxVehicleNameLength) {
      mVehicleName->setText(current);
      say(XMsg("VEHICLE_NAME_TOO_LONG", xarg("name", wanted), xarg("max", static_cast<int>(kMaxVehicleNameLength)))
              .str(),
          true);
      return;
    }
    // Typing "tank" for "Tank" counts as no change and ends here, before the search for a unique
    // name could run into the vehicle's own.
    if (sameNameIgnoringCase(current, wanted)) return;
    const std::string fresh = match->makeUniqueVehicleName(kReservedName, wanted);
    if (fresh != event.s) mVehicleName->setText(fresh);
    // After a failed rename neither the labels nor the other listeners hear of the new name.
    if (!match->renameCurrentVehicle(fresh)) return;
    showVehicleName(fresh);
    EventDispatcher::addEvent(Event(EvVehicleRenamedUI));
    Event renamed(EvUserVehicleRenamed);
    renamed.s = file + "," + fresh;
    EventDispatcher::addEvent(renamed);
    // Characters a file name cannot hold were dropped, or a number was
    // added: the player sees the name the vehicle is kept under.
    if (wanted != event.s) {
      // This message covers dropped characters, with or without an added number. The one below is
      // for a name that was fine as typed but already in use.
      say(XMsg("VEHICLE_NAME_CHANGED", xarg("typed", event.s), xarg("name", fresh)).str());
    } else if (fresh != wanted) {
      say(XMsg("VEHICLE_NAME_TAKEN", xarg("typed", event.s), xarg("name", fresh)).str());
    }
  } else if (sameNameIgnoringCase(event.sender, mVehicleDescription->getName()) && event.type == EvMajorChange) {
    EditComponent* field = dynamic_cast<EditComponent*>(ComponentTree::getInstance()->findComponent(event.sender));
    if (field == nullptr) return;
    // Line breaks become '|' and carriage returns go, so "Fast\r\nlight" is kept as "Fast|light".
    // The double quotes are replaced by single ones just below.
    std::string text = replaced(field->getText(), '\n', '|');
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    match->setCurrentVehicleDescription(replaced(text, '"', '\''));
  }
}

