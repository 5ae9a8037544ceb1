/*
 * Runs the vehicle choice of one team slot: a list of choices with one current, which the arrows
 * step through, a dropped tile replaces and a drag outwards empties. The list holds only what is
 * wanted; the vehicle itself sits in the MatchMaker's slot, and loadCurrentChoice() carries the
 * current choice over to it, so steps, drops and emptied slots go through that method. MatchMaker
 * works on a current slot, so the handlers select their own slot first and select it again after
 * touching another. VehicleSlot wraps this with two arrow buttons, turns their events into
 * previous() and next(), and refreshes the hover texts as it draws.
 */
#include "match/VehicleSlot.h"

#include "consoleqv/ConsoleToggler.h"
#include "construction/HoloBoxBrick.h"
#include "construction/VehicleBrick.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/GuiDrawer.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "match/MatchWorld.h"
#include "util/Color.h"
#include "util/Position.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace {

const Color kUserOutline(15);
const Color kOfficialOutline(4);
const Color kHighlightOutline(8);

math::Position placeAt(float x, float z) {
  return math::Position(math::Point(x, 0.0f, z), math::Vector::FORWARD, math::Vector::UP);
}

// The alpha comes in as a fraction from 0 to 1 and is cut to a whole number up to 255: 0.5 gives
// 127.
Color withAlpha(const Color& color, float alpha) {
  return Color(color.getRed(), color.getGreen(), color.getBlue(), static_cast<int>(alpha * 255.0f));
}

// Alpha passes through unscaled, so a darker shade stays as opaque as its base. Channels are cut
// to whole numbers (255 at 0.5 gives 127) and not clamped here, so the factor should lie between 0
// and 1.
Color scaled(const Color& color, float factor) {
  return Color(static_cast<int>(color.getRed() * factor), static_cast<int>(color.getGreen() * factor),
               static_cast<int>(color.getBlue() * factor), color.getAlpha());
}

const char* kindTag(int32_t kind) {
  switch (kind) {
    case kVehicleUser:
      return "(user)";
    case kVehicleUnofficial:
      return "(unofficial)";
    case kVehicleOfficial:
      return "(official)";
    case kVehicleTutorial:
      return "(tutorial)";
    default:
      return "";
  }
}

// The slot proper, 360 by 340 in the middle of the composite.
class EmbeddedSlot : public EmbeddedComponent {
public:
  explicit EmbeddedSlot(ContainedVehicleSlot* slot)
      : EmbeddedComponent(slot, ConsoleComponent::DrawSelfFunctor(slot)), mSlot(slot) {}
  // Centres by the constant width, not the slot's present one, so the order of position and size
  // does not matter. In a composite 900 wide, x is (900 - 360) * 0.5 = 270 and the slot spans 270
  // to 630.
  void place(CompositeComponent& owner) override {
    mSlot->setPosition(placeAt((owner.getWidth() - mWidth) * 0.5f, 0.0f));
    mSlot->setSize(mWidth, mHeight);
  }

private:
  ContainedVehicleSlot* mSlot;
  float mHeight = ContainedVehicleSlot::kHeight;
  float mWidth = ContainedVehicleSlot::kWidth;
};

// An arrow button, half the composite's height square, on the left or the
// right edge.
class ArrowButtonPart : public EmbeddedComponent {
public:
  ArrowButtonPart(Button* button, bool left)
      : EmbeddedComponent(button, ConsoleComponent::DrawSelfFunctor(button)), mButton(button), mLeft(left) {}
  void place(CompositeComponent& owner) override {
    const float side = owner.getHeight() * 0.5f;
    // At 900 by 340 the side is 170: the left arrow covers x from 0 to 170 and the right one 730
    // to 900, clear of the slot's 270 to 630. Both start at z 204.
    mButton->setPosition(placeAt(mLeft ? 0.0f : owner.getWidth() - side, owner.getHeight() * 0.6f));
    mButton->setSize(side, side);
  }

private:
  Button* mButton;
  bool mLeft;
};

class PrevVehicleButton : public ArrowButtonPart {
public:
  explicit PrevVehicleButton(Button* button) : ArrowButtonPart(button, true) {}
};

class NextVehicleButton : public ArrowButtonPart {
public:
  explicit NextVehicleButton(Button* button) : ArrowButtonPart(button, false) {}
};

}  // namespace

// --- ContainedVehicleSlot ---

ContainedVehicleSlot::ContainedVehicleSlot(int32_t team, int32_t slotNumber) : mTeam(team), mSlotNumber(slotNumber) {}

ContainedVehicleSlot::~ContainedVehicleSlot() = default;

void ContainedVehicleSlot::clearChoices() {
  mChoices.clear();
  mGivenChoices.clear();
  mDraggedOut = VehicleChoice();
  // It has to be kNoChoice, not 0 or -1: addChoice() tests for this value to make the first choice
  // current, so a list is cleared before it is refilled.
  mCurrentChoice = kNoChoice;
}

// Matching entries are emptied in place, not erased, so that mCurrentChoice and the parallel
// mGivenChoices keep their indexes. Only the list changes; the vehicle the match maker's slot
// holds is not unloaded here.
void ContainedVehicleSlot::forgetChoices(const std::string& vmfPath) {
  for (VehicleChoice& choice : mChoices) {
    if (choice.kind != kVehicleUser || choice.name.empty()) continue;
    if (!vmfPath.empty() && compareStringsNoCase(choice.name, vmfPath) != 0) continue;
    choice = VehicleChoice{kVehicleUnofficial, std::string()};
  }
}

void ContainedVehicleSlot::addChoice(int32_t kind, const std::string& name, bool select) {
  mChoices.push_back(VehicleChoice{kind, name});
  // The second copy stays as given while loads and drops overwrite mChoices;
  // giveBackScenarioVehicle() reads it at the same index, so both lists must grow together.
  mGivenChoices.push_back(VehicleChoice{kind, name});
  if (select) mCurrentChoice = static_cast<int32_t>(mChoices.size()) - 1;
  if (mCurrentChoice == kNoChoice) mCurrentChoice = 0;
}

// Catches both marks for no choice: -1, the value before the first use, fails the lower bound, and
// kNoChoice (65535) fails the upper one.
bool ContainedVehicleSlot::hasValidChoice() const {
  return mCurrentChoice >= 0 && mCurrentChoice < static_cast<int32_t>(mChoices.size());
}

const VehicleChoice* ContainedVehicleSlot::getCurrentChoice() const {
  return hasValidChoice() ? &mChoices[static_cast<size_t>(mCurrentChoice)] : nullptr;
}

// Replaces the entry in mChoices only. The slot's vehicle does not change until
// loadCurrentChoice() runs.
void ContainedVehicleSlot::setCurrentChoice(int32_t kind, const std::string& name) {
  if (!hasValidChoice()) return;
  mChoices[static_cast<size_t>(mCurrentChoice)] = VehicleChoice{kind, name};
}

void ContainedVehicleSlot::setVehicleName(const std::string& name) {
  if (hasValidChoice()) mChoices[static_cast<size_t>(mCurrentChoice)].name = name;
}

// With three choices, index 1 gives 2 < 3 and has a next, index 2 gives 3 < 3 and has none.
// kNoChoice gives 65536, past the end of a list of ordinary length.
bool ContainedVehicleSlot::hasNext() const {
  return static_cast<uint32_t>(mCurrentChoice) + 1u < static_cast<uint32_t>(mChoices.size());
}

// More than a test: it makes this slot the match maker's current one, which the calls that follow
// in the callers rely on. The selection happens even when no choice is current and the answer is
// false.
bool ContainedVehicleSlot::acts() const {
  return MatchMaker::getInstance()->selectSlot(mTeam, mSlotNumber) && hasValidChoice();
}

// The slot is selected before the refusal is asked for, so a refused step still moves the
// selection here. At the first choice the index stays, but the choice is loaded again.
void ContainedVehicleSlot::previous() {
  if (!acts() || ConsoleToggler::refuseVehicleChange()) return;
  if (hasPrevious()) --mCurrentChoice;
  loadCurrentChoice();
}

void ContainedVehicleSlot::next() {
  if (!acts() || ConsoleToggler::refuseVehicleChange()) return;
  if (hasNext()) ++mCurrentChoice;
  loadCurrentChoice();
}

// Selects the slot, has it cleared by event, then loads the current choice into it by kind. The
// order matters: handlers run between the steps, so the choice is looked up only after the
// clearing.
bool ContainedVehicleSlot::loadCurrentChoice() {
  if (!acts()) return false;
  MatchMaker* match = MatchMaker::getInstance();
  // This picks the frame drawSelf() uses, so it follows the choice even when the name is empty or
  // the load fails.
  mSlotType = mChoices[static_cast<size_t>(mCurrentChoice)].kind;
  selectThisSlot();
  sendEvent(Event(EvDoClearVehicleSlot), true);
  // The events above may have changed the list: the choice is read again.
  if (!acts()) return false;
  bool loaded = true;
  VehicleChoice& loading = mChoices[static_cast<size_t>(mCurrentChoice)];
  // An empty name loads nothing and still answers true: emptying a slot is no failure, and
  // emptyDraggedOut() uses this path to do it.
  if (!loading.name.empty()) {
    switch (loading.kind) {
      case kVehicleUser:
      case kVehicleTutorial:
        loaded = match->loadSlot(loading.name, loading.kind);
        // Kind and name are read back from the match maker even after a failed load, so the old
        // choice is lost here. A caller that may need it copies it first, as handleDragComplete()
        // does.
        loading.kind = match->getCurrentSlotType();
        loading.name = match->getCurrentVMFPath();
        break;
      case kVehicleUnofficial:
      case kVehicleOfficial:
        loaded = match->loadAIVehicle(loading.name, loading.kind);
        break;
      default:
        break;
    }
    EventDispatcher::addEvent(Event(EvSlotVehicleSelected));
  }
  EventDispatcher::addEvent(Event(EvGoManagerChangeNotify));
  // Ends with this slot selected and announced, whatever was selected while the vehicle loaded.
  selectThisSlot();
  return loaded;
}

namespace {

// A vehicle the scenario brings along (not the player's own or a copy).
bool isScenarioVehicle(const VehicleChoice& choice) {
  return !choice.name.empty() && (choice.kind == kVehicleOfficial || choice.kind == kVehicleUnofficial);
}

// Shows the third part splitPath() yields; when that is empty the full text stands in, so a
// message still has something to show.
std::string shownVehicleName(const std::string& file) {
  std::vector<std::string> parts;
  splitPath(file, parts);
  return parts[2].empty() ? file : parts[2];
}

}  // namespace

// Uses the given list at the current index, since the entry in mChoices was blanked when the
// vehicle left. A user or tutorial vehicle does not qualify, and an occupied slot is left alone.
// The remembered drag is dropped so that it cannot be taken back as well.
bool ContainedVehicleSlot::giveBackScenarioVehicle() {
  if (!hasValidChoice() || static_cast<size_t>(mCurrentChoice) >= mGivenChoices.size()) return false;
  const VehicleChoice& given = mGivenChoices[static_cast<size_t>(mCurrentChoice)];
  MatchMaker* match = MatchMaker::getInstance();
  if (!isScenarioVehicle(given) || !match->isSlotEmpty(mTeam, mSlotNumber)) return false;
  mChoices[static_cast<size_t>(mCurrentChoice)] = given;
  mDraggedOut = VehicleChoice();
  return loadCurrentChoice();
}

void ContainedVehicleSlot::emptyDraggedOut() {
  mDraggingOut = false;
  // Remembered before the choice is blanked below; takeBackDraggedOut() needs both kind and name
  // to load it again.
  mDraggedOut = hasValidChoice() ? mChoices[static_cast<size_t>(mCurrentChoice)] : VehicleChoice();
  if (isScenarioVehicle(mDraggedOut)) {
    CommandConsole::say(XMsg("SCENARIO_VEHICLE_OUT", xarg("name", shownVehicleName(mDraggedOut.name)),
                             xarg("scenario", MatchWorld::current().getScenarioTitle()))
                            .str());
  }
  setCurrentChoice(kVehicleUnofficial, std::string());
  loadCurrentChoice();
}

// Undoes emptyDraggedOut() when another slot refused the vehicle. It does nothing once this slot
// has been filled again, and forgets the memory after use, so one drag is taken back at most once.
void ContainedVehicleSlot::takeBackDraggedOut() {
  MatchMaker* match = MatchMaker::getInstance();
  if (mDraggedOut.name.empty() || !hasValidChoice() || !match->isSlotEmpty(mTeam, mSlotNumber)) return;
  mChoices[static_cast<size_t>(mCurrentChoice)] = mDraggedOut;
  mDraggedOut = VehicleChoice();
  loadCurrentChoice();
}

void ContainedVehicleSlot::refuseDrop(const Event& event, const VehicleChoice& before, const std::string& dropped) {
  MatchMaker* match = MatchMaker::getInstance();
  // Taken before the reload below, so that the player reads the reason for the drop and not one
  // from a later load.
  const std::string reason = match->getLoadRefusal().empty() ? "it could not be loaded" : match->getLoadRefusal();
  mChoices[static_cast<size_t>(mCurrentChoice)] = before;
  loadCurrentChoice();
  // The sender need not be a vehicle slot; the cast then gives null and there is no vehicle to
  // hand back.
  auto* from = dynamic_cast<ContainedVehicleSlot*>(ComponentTree::getInstance()->findComponent(event.sender));
  if (from != nullptr && from != this) from->takeBackDraggedOut();
  CommandConsole::sayFailure(
      XMsg("VEHICLE_DROP_REFUSED", xarg("name", shownVehicleName(dropped)), xarg("reason", reason)).str());
  // Giving the vehicle back selected the slot it came from, so the selection returns to this one.
  match->selectSlot(mTeam, mSlotNumber);
}

void ContainedVehicleSlot::selectThisSlot() {
  MatchMaker::getInstance()->selectSlot(mTeam, mSlotNumber);
  announceSelection();
}

void ContainedVehicleSlot::announceSelection() {
  // Team and slot are packed into one number: team 1, slot 3 gives 1 * 256 + 3 = 259. The slot
  // number must stay below 256 or it would run into the team.
  sendEvent(Event(EvSlotVehicleSelected, getName(), std::string(), 0, 0, 0, mTeam * 256 + mSlotNumber, 0.0f, getName()),
            true);
  EventDispatcher::addEvent(Event(EvHelpSelection, "Vehicle", std::string(), 0, 0, 0, 0, 0.0f,
                                  MatchMaker::getInstance()->getSlotExtends(mTeam, mSlotNumber)));
}

std::string ContainedVehicleSlot::flyoverText(int32_t index, const char* key) const {
  std::string name;
  std::string status;
  if (index >= 0 && index < static_cast<int32_t>(mChoices.size())) {
    const VehicleChoice& choice = mChoices[static_cast<size_t>(index)];
    std::vector<std::string> parts;
    splitPath(choice.name, parts);
    name = parts[2];
    status = kindTag(choice.kind);
    // A chassis taken into the slot becomes a vehicle of its own name: the
    // slot's wiring names what it holds.
    const MatchSlot* held = MatchMaker::getInstance()->findSlot(mTeam, mSlotNumber);
    // Only the current choice is in the slot, so the neighbours named by the arrows keep the name
    // from their path. An empty wiring name does not replace the path's name either.
    if (index == mCurrentChoice && held != nullptr && held->loaded && held->hasWiring && held->wiringState &&
        !held->wiringState->getName().empty()) {
      name = held->wiringState->getName();
    }
  }
  // Overrides the kind's tag: an emptied choice has the kind unofficial and would otherwise be
  // shown as such a vehicle.
  if (name.empty()) status = "(empty)";
  return XMsg(key, xarg("name", name), xarg("status", status)).str();
}

std::string ContainedVehicleSlot::currentFlyoverText() const {
  return flyoverText(mCurrentChoice, "CURRENT_VEHICLE_FLYOVER");
}

std::string ContainedVehicleSlot::previousFlyoverText() const {
  return hasPrevious() ? flyoverText(mCurrentChoice - 1, "PREV_VEHICLE_FLYOVER") : std::string();
}

std::string ContainedVehicleSlot::nextFlyoverText() const {
  return hasNext() ? flyoverText(mCurrentChoice + 1, "NEXT_VEHICLE_FLYOVER") : std::string();
}

void ContainedVehicleSlot::buildOutlines() {
  const float w = getWidth();
  const float h = getHeight();
  // At 360 by 340 the margins are 18 and 17, so the frame runs from x -18 to 378 and z -17 to 357.
  // Its two corners at low z are cut: that edge spans only x 72 to 288, and the sides begin at z
  // 68. The highlight is a plain rectangle further out, by 43.2 and 40.8.
  const float bx = 0.05f * w;
  const float bz = 0.05f * h;
  mOutline = {math::Point(w / 4 - bx, 0.0f, -bz),    math::Point(3 * w / 4 + bx, 0.0f, -bz),
              math::Point(w + bx, 0.0f, h / 4 - bz), math::Point(w + bx, 0.0f, h + bz),
              math::Point(-bx, 0.0f, h + bz),        math::Point(-bx, 0.0f, h / 4 - bz)};
  const float ax = 0.12f * w;
  const float az = 0.12f * h;
  mHighlightOutline = {math::Point(-ax, 0.0f, -az), math::Point(w + ax, 0.0f, -az), math::Point(w + ax, 0.0f, h + az),
                       math::Point(-ax, 0.0f, h + az)};
  mOutlinesBuilt = true;
}

void ContainedVehicleSlot::drawSelf() {
  // Built once from the size at the first draw and then kept, so the slot must have been placed by
  // then; EmbeddedSlot gives it a constant size.
  if (!mOutlinesBuilt) buildOutlines();
  GuiDrawer drawer;
  if (mSlotType == kVehicleOfficial) {
    drawer.drawLines(mOutline, withAlpha(kOfficialOutline, getAlpha()), true, kOfficialLineWidth, false, nullptr);
  } else {
    drawer.drawLines(mOutline, withAlpha(kUserOutline, getAlpha()), true, kLineWidth, false, nullptr);
  }
  if (mHighlighted) {
    drawer.drawLines(mHighlightOutline, withAlpha(kHighlightOutline, getAlpha()), true, kLineWidth, false, nullptr);
  }
  drawTile();
}

// Borrows the brick from the component tree instead of owning one. An empty slot, or a vehicle
// without a brick there, shows the outline alone.
void ContainedVehicleSlot::drawTile() {
  MatchMaker* match = MatchMaker::getInstance();
  if (match->isSlotEmpty(mTeam, mSlotNumber)) return;
  const std::string name = HoloBoxBrick::namePrefix() + VehicleBrick::kVehiclesFolder + "/" +
                           match->getSlotExtends(mTeam, mSlotNumber) + ".vmf";
  VehicleBrick* found = dynamic_cast<VehicleBrick*>(ComponentTree::getInstance()->findComponent(name));
  if (found == nullptr) return;
  // The box's brick drawn at the slot's origin at the slot's size (the box
  // scales its bricks to its own cells), unselected, and left as it was.
  const math::Position saved = found->getPosition();
  const bool selected = found->isSelected();
  const float widthScale = found->getWidthScale();
  const float heightScale = found->getHeightScale();
  found->setPosition(math::Position());
  found->setSelected(false);
  // A brick without a size keeps its scale, which avoids a division by zero. Otherwise a brick 120
  // wide in a slot 360 wide gets the width scale 3.
  if (found->getWidth() > 0.0f && found->getHeight() > 0.0f) {
    found->setWidthScale(getWidth() / found->getWidth());
    found->setHeightScale(getHeight() / found->getHeight());
  }
  found->draw();
  found->setWidthScale(widthScale);
  found->setHeightScale(heightScale);
  found->setSelected(selected);
  found->setPosition(saved);
}

bool ContainedVehicleSlot::handleComponentEvent(const Event& event) {
  // False lets other components have the event; one aimed at this slot counts as handled even when
  // its type is not acted on or the action is refused.
  if (!namesEqual(event.target, getName())) return false;
  MatchMaker* match = MatchMaker::getInstance();
  switch (event.type) {
    case EvMouseClickLeft:
      selectThisSlot();
      break;
    case EvMouseDragLeftStart:
      if (!acts()) break;
      if (!match->isSlotEmpty(mTeam, mSlotNumber) && ConsoleToggler::refuseVehicleChange()) break;
      if (!match->isSlotEmpty(mTeam, mSlotNumber)) {
        // The tile name and the path are read while the slot still holds the vehicle, so the drag
        // starts before the slot is cleared. The clearing is temporary until the drag completes or
        // is cancelled.
        VehicleBrick::startDrag(getName(),
                                std::string(VehicleBrick::kVehiclesFolder) + "/" +
                                    match->getSlotExtends(mTeam, mSlotNumber) + ".vmf",
                                match->getSlotVMFPath(mTeam, mSlotNumber));
        match->clearCurrentSlotTemporarily();
        mDraggingOut = true;
      }
      announceSelection();
      break;
    case EvMouseDragLeftQueryDrop:
      if (DragHelper::getInstance()->isDragging() && match->findSlot(mTeam, mSlotNumber) != nullptr &&
          hasValidChoice()) {
        DragHelper::getInstance()->setCurrentDropTarget(getName());
      }
      break;
    case EvMouseDragLeftComplete:
      handleDragComplete(event);
      break;
    case EvMouseDragLeftCancel:
      handleDragCancel();
      break;
    default:
      break;
  }
  return true;
}

// Serves both ends of a drag. mDraggingOut marks the slot the vehicle left, and the match maker's
// temporary clearing tells whether that departure is still open. While it is open, a slot that is
// not the source changes nothing.
void ContainedVehicleSlot::handleDragComplete(const Event& event) {
  MatchMaker* match = MatchMaker::getInstance();
  // A slot the match maker does not have, or one without choices, takes no
  // vehicle and changes no slot.
  if (!match->selectSlot(mTeam, mSlotNumber)) {
    VehicleBrick::clearDragCursor();
    return;
  }
  // A vehicle dropped in over a match stays out of the slot.
  if (!mDraggingOut && !match->isSlotTemporarilyCleared() && hasValidChoice() &&
      ConsoleToggler::refuseVehicleChange()) {
    VehicleBrick::clearDragCursor();
    return;
  }
  if (match->isSlotTemporarilyCleared()) {
    if (mDraggingOut) {
      // An f of exactly 1 puts the vehicle back in the slot; with any other value the clearing
      // becomes final and the choice is emptied too.
      if (event.f == 1.0f) {
        match->restoreClearedSlot();
      } else {
        match->confirmClearedSlot();
        emptyDraggedOut();
      }
    }
  } else if (mDraggingOut) {
    mDraggingOut = false;
  } else if (hasValidChoice()) {
    // Copied by value, because loading overwrites the entry even when it fails, and refuseDrop()
    // puts this copy back.
    const VehicleChoice before = mChoices[static_cast<size_t>(mCurrentChoice)];
    const std::string dropped = DragHelper::getInstance()->getDragStartEvent().s;
    setCurrentChoice(kVehicleUser, dropped);
    if (!loadCurrentChoice() && !dropped.empty()) refuseDrop(event, before, dropped);
  }
  VehicleBrick::clearDragCursor();
  sendEvent(Event(EvGoManagerChangeNotify), false);
  // Loading, or handing a vehicle back, may have moved the selection, so it is set and announced
  // once more.
  if (match->selectSlot(mTeam, mSlotNumber)) announceSelection();
}

// A cancelled drag empties the slot for good, as a drop elsewhere does; nothing is restored. The
// slot is selected first because emptying works on the current one.
void ContainedVehicleSlot::handleDragCancel() {
  MatchMaker* match = MatchMaker::getInstance();
  if (!match->isSlotTemporarilyCleared()) return;
  if (!match->selectSlot(mTeam, mSlotNumber)) {
    VehicleBrick::clearDragCursor();
    return;
  }
  match->confirmClearedSlot();
  VehicleBrick::clearDragCursor();
  emptyDraggedOut();
}

// --- VehicleSlot ---

VehicleSlot::VehicleSlot(int32_t team, int32_t slotNumber) {
  const Color c(kLabelColor);
  const Color c50 = scaled(c, 0.5f);
  const Color c75 = scaled(c, 0.75f);
  // The embedded wrappers keep plain pointers; the RCPtr members hold the references through which
  // the rest of the class reaches the three parts.
  mContainedSlot = new ContainedVehicleSlot(team, slotNumber);
  addComponent("slot", new EmbeddedSlot(mContainedSlot.get()));
  mPrevButton = new Button(Button::kWest, c50, c75, c);
  addComponent("prevButton", new PrevVehicleButton(mPrevButton.get()));
  mNextButton = new Button(Button::kEast, c50, c75, c);
  addComponent("nextButton", new NextVehicleButton(mNextButton.get()));
}

VehicleSlot::~VehicleSlot() = default;

std::string VehicleSlot::getVehicleName() const {
  const VehicleChoice* choice = getCurrentChoice();
  return choice != nullptr ? choice->name : std::string();
}

bool VehicleSlot::hasWiring() const {
  MatchMaker* match = MatchMaker::getInstance();
  return !match->isSlotEmpty(getTeam(), getSlotNumber()) && match->slotHasWiring(getTeam(), getSlotNumber());
}

void VehicleSlot::drawSelf() {
  // The parts get their texts before the composite copies one of them below, so the hover text is
  // never a draw behind the vehicle.
  mContainedSlot->setQuickHelp(mContainedSlot->currentFlyoverText());
  // With one choice or none there is nowhere to step, so the arrows vanish; with several, an arrow
  // at the end of the list stays visible but disabled.
  if (mContainedSlot->hasSeveralChoices()) {
    mPrevButton->setHidden(false);
    mNextButton->setHidden(false);
    mPrevButton->setEnabled(mContainedSlot->hasPrevious());
    mPrevButton->setQuickHelp(mContainedSlot->previousFlyoverText());
    mNextButton->setEnabled(mContainedSlot->hasNext());
    mNextButton->setQuickHelp(mContainedSlot->nextFlyoverText());
  } else {
    mPrevButton->setHidden(true);
    mNextButton->setHidden(true);
  }
  // The texts follow the vehicle (a drop, a step through the choices)
  // while the pointer stays over the part.
  setQuickHelp(mFlyoverPart != nullptr ? mFlyoverPart->getQuickHelp() : std::string());
  CompositeComponent::drawSelf();
}

bool VehicleSlot::handleComponentEvent(const Event& event) {
  if (event.type == EvMouseMoveFlyover) {
    // Reset first, so that flying over something that is none of the three parts clears the text.
    // The parts are told apart by component name.
    mFlyoverPart = nullptr;
    for (ConsoleComponent* part :
         {static_cast<ConsoleComponent*>(mPrevButton.get()), static_cast<ConsoleComponent*>(mNextButton.get()),
          static_cast<ConsoleComponent*>(mContainedSlot.get())}) {
      if (namesEqual(event.target, part->getName())) mFlyoverPart = part;
    }
    setQuickHelp(mFlyoverPart != nullptr ? mFlyoverPart->getQuickHelp() : std::string());
    return CompositeComponent::handleComponentEvent(event);
  }
  if (event.type == EvMajorChange) {
    if (namesEqual(event.sender, mPrevButton->getName())) {
      mContainedSlot->previous();
    } else if (namesEqual(event.sender, mNextButton->getName())) {
      mContainedSlot->next();
    }
    // Reported as unhandled even after a step, so others may still react to the button; the
    // composite's own handler is not called for this type.
    return false;
  }
  return CompositeComponent::handleComponentEvent(event);
}
