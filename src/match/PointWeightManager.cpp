// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "match/PointWeightManager.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/Label.h"
#include "match/ComponentEvents.h"
#include "match/MatchChecks.h"
#include "match/MatchMaker.h"
#include "util/Color.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"

#include <initializer_list>
#include <utility>

namespace {

// Text and palette indices built segment by segment.
class ColoredText {
public:
  ColoredText& caption(const std::string& text) { return add(text, PointWeightManager::kCaptionColor); }
  ColoredText& number(int32_t value) { return add(std::to_string(value), PointWeightManager::kNumberColor); }
  ColoredText& slash() { return add("/", PointWeightManager::kNumberColor); }
  void writeTo(Label& label) const { label.setTextAndColors(std::make_pair(mText, mColors)); }

private:
  // Appends one colour byte for each character, which keeps both strings the same length: caption
  // "P:" followed by number 12 gives the text "P:12" with the colour bytes 12, 12, 4, 4.
  ColoredText& add(const std::string& text, int color) {
    mText += text;
    mColors.append(text.size(), static_cast<char>(color));
    return *this;
  }
  std::string mText;
  std::string mColors;
};

// Has no range check: 3 gives '3', and 10 gives the character that follows '9'. A slot number up
// to ten therefore takes a single character in a label's name.
char digit(int32_t value) { return static_cast<char>('0' + value); }

// A team shows at most ten slots (the tenth named with ':').
constexpr int32_t kMostSlotsShown = 10;

// Null both when no component has the name and when the one found is not a Label, so callers test
// the result before using it.
Label* findLabel(const std::string& name) { return dynamic_cast<Label*>(ComponentTree::getInstance()->findComponent(name)); }

// "nolimits": the limits off for the rest of the run.
class NoLimitsCommand : public ConsoleCommand {
public:
  NoLimitsCommand() : ConsoleCommand("nolimits") {}
  std::string executeArgs(const Words& words) override {
    // With more than one word the command answers its usage text and leaves the limits as they
    // are.
    if (words.size() > 1) return getUsage();
    PointWeightManager* manager = PointWeightManager::getInstance();
    manager->setNoLimits();
    EventDispatcher::addEvent(Event(EvGoManagerChangeNotify));
    manager->updateSlotLabels();
    return "Point and weight limits disabled.\n";
  }
  std::string getUsage() override { return "NoLimits: disables point and weight scenario limits.\n"; }
  bool showInHelp() override { return false; }
};

// Nothing uses this object by name; constructing it during static initialization is what makes the
// command known.
NoLimitsCommand gNoLimits;

}  // namespace

namespace {
// Does not own the manager. The constructor sets it and the destructor clears it, so findInstance
// can answer without creating one.
PointWeightManager* gExisting = nullptr;
}  // namespace

// The empty body is enough: a call from another unit makes the linker keep this one, and with it
// the file-scope command object.
void anchorPointWeightCommands() {}

void setPointWeightLabel(Label& label, int32_t points, int32_t weight) {
  ColoredText text;
  text.caption("Points: ").number(points);
  // A weight of -1 means there is none to show, so 120 points with weight -1 read "Points: 120"
  // and nothing more.
  if (weight != -1) text.caption(" Weight:").number(weight);
  text.writeTo(label);
}

void setSlotPointWeightLabel(Label& label, int32_t points, int32_t weight) {
  ColoredText().caption("P:").number(points).caption(" W:").number(weight).writeTo(label);
}

void setSlotTeamPointLabel(Label& label, int32_t total, int32_t limit) {
  ColoredText().caption("Points: ").number(total).slash().number(limit).writeTo(label);
}

void setSlotTeamWeightLabel(Label& label, int32_t total, int32_t limit) {
  ColoredText().caption("Weight: ").number(total).slash().number(limit).writeTo(label);
}

// The number after each slash is what the vehicle may use, as worked out in updateVehicleLabels,
// not the scenario's limit itself.
void setPointWeightAndLimitsLabel(Label& label, int32_t points, int32_t pointsAvailable, int32_t weight,
                                  int32_t weightAvailable) {
  ColoredText()
      .caption("Points:")
      .number(points)
      .slash()
      .number(pointsAvailable)
      .caption(" Weight:")
      .number(weight)
      .slash()
      .number(weightAvailable)
      .writeTo(label);
}

PointWeightManager::PointWeightManager() {
  findLabels();
  gExisting = this;
}

PointWeightManager::~PointWeightManager() {
  // When a newer manager has taken the pointer over, destroying the older one must not clear it.
  if (gExisting == this) gExisting = nullptr;
}

PointWeightManager* PointWeightManager::findInstance() { return gExisting; }

void PointWeightManager::findLabels() {
  ComponentTree* tree = ComponentTree::getInstance();
  mCssLabel = tree->crucialComponentPtrWithName<Label>("CSSVehiclePointWeightAndLimitsLabel");
  mWsLabel = tree->crucialComponentPtrWithName<Label>("WSVehiclePointWeightAndLimitsLabel");
}

// Just stores the numbers. The labels and the within-limits mark keep their old state until
// updateSlotLabels runs again.
void PointWeightManager::setLimits(int32_t pointLimit, int32_t weightLimit) {
  mPointLimit = pointLimit;
  mWeightLimit = weightLimit;
}

// The stored limit is not overwritten while limits are off. A caller gets the same 0 for a stored
// limit of 0, so the answer alone does not tell the two cases apart.
int32_t PointWeightManager::getPointLimit() const { return mNoLimits ? 0 : mPointLimit; }

int32_t PointWeightManager::getWeightLimit() const { return mNoLimits ? 0 : mWeightLimit; }

// Adds or subtracts through unsigned arithmetic, where overflow wraps instead of being undefined.
// A sign of -1 turns into the largest unsigned value, so a total of 50 with 20 points gives 50 +
// (2^32 - 20), which wraps to 30. Both totals are stored before the labels are refreshed, because
// the refresh reads them back from the match maker.
void PointWeightManager::changeTotals(int32_t sign, int32_t points, int32_t weight) {
  MatchMaker* match = MatchMaker::getInstance();
  const uint32_t newPoints = static_cast<uint32_t>(match->getCurrentPointTotal()) +
                             static_cast<uint32_t>(sign) * static_cast<uint32_t>(points);
  const uint32_t newWeight = static_cast<uint32_t>(match->getCurrentWeightTotal()) +
                             static_cast<uint32_t>(sign) * static_cast<uint32_t>(weight);
  match->setCurrentPointTotal(static_cast<int32_t>(newPoints));
  match->setCurrentWeightTotal(static_cast<int32_t>(newWeight));
  updateSlotLabels();
}

// Keeps the current slot's totals in step with component events. A cleared slot resets them to 0,
// a selected vehicle just redraws the labels, and an added or removed component changes them by
// its own cost. Each path returns false.
bool PointWeightManager::handleEvent(Event& event) {
  MatchMaker* match = MatchMaker::getInstance();
  std::string className;
  std::string instanceName;
  int32_t points = 0;
  int32_t weight = 0;
  switch (event.type) {
  case EvCurrentVehicleSlotCleared:
    match->setCurrentPointTotal(0);
    match->setCurrentWeightTotal(0);
    updateSlotLabels();
    break;
  case EvSlotVehicleSelected:
    updateSlotLabels();
    break;
  case EvPhysicalComponentAdded:
  case EvPhysicalComponentRemoved:
    // An event that cannot be decoded leaves totals and labels untouched. Of the decoded values,
    // the points and weight are used here; the two names are merely needed by the call.
    if (!decodePhysicalComponentEvent(event, className, instanceName, points, weight)) {
      ErrorLog::printError("PointWeightManager::PhysicalComponentAdded/Removed: Unable to decode event.\n");
      break;
    }
    changeTotals(event.type == EvPhysicalComponentAdded ? 1 : -1, points, weight);
    break;
  case EvLogicalComponentAdded:
  case EvLogicalComponentRemoved:
    if (!decodeLogicalComponentEvent(event, className, instanceName, points, weight)) {
      ErrorLog::printError("PointWeightManager::LogicalComponentAdded/Removed: Unable to decode event.\n");
      break;
    }
    changeTotals(event.type == EvLogicalComponentAdded ? 1 : -1, points, weight);
    break;
  default:
    break;
  }
  return false;
}

// Redraws the slot and team labels and decides anew whether both teams keep to the limits. The
// match maker gives a vehicle's name and totals for its current slot, so the walk selects one slot
// after another; the selection is remembered first and put back before the vehicle labels are
// written.
void PointWeightManager::updateSlotLabels() {
  MatchMaker* match = MatchMaker::getInstance();
  int32_t savedTeam = 0;
  int32_t savedSlot = 0;
  const bool foundSlot = match->getCurrentSlot(savedTeam, savedSlot);
  if (!foundSlot) reportFailedCheck("PointWeightManager::updateSlotLabels", "foundSlot");
  // Starts as true and is cleared by the first team total above a limit. A team without slots is
  // skipped and cannot clear it.
  mWithinLimits = true;
  const std::string prefix = match->getSlotPrefix();
  const Color overLimit(kOverLimitColor);
  for (int32_t team = 1; team <= 2; ++team) {
    const int32_t count = match->getTeamSlotCount(team);
    const std::string teamDigit(1, digit(team));
    // The labels of slots the selection leaves out show nothing (they
    // would keep an earlier scenario's vehicle), nor those of a team
    // without slots.
    for (int32_t slot = count + 1; slot <= kMostSlotsShown; ++slot) {
      const std::string suffix = teamDigit + "_" + digit(slot);
      for (const char* kind : {"_SlotName_", "_SlotPointWeight_"}) {
        if (Label* label = findLabel(prefix + kind + suffix)) label->setText(std::string());
      }
    }
    if (count == 0) {
      for (const char* kind : {"_SlotTeamPoint_", "_SlotTeamWeight_"}) {
        if (Label* label = findLabel(prefix + kind + teamDigit)) label->setText(std::string());
      }
      continue;
    }
    for (int32_t slot = 1; slot <= count; ++slot) {
      // Has to come before the name and totals are read below, since those calls answer for the
      // selected slot.
      match->selectSlot(team, slot);
      // Team 1, slot 3 gives "1_3", so the name label looked up is the prefix followed by
      // "_SlotName_1_3".
      const std::string suffix = teamDigit + "_" + digit(slot);
      if (Label* name = findLabel(prefix + "_SlotName_" + suffix)) {
        // A vehicle name may be longer than the label's font holds.
        name->setText(match->getCurrentVehicleName());
        name->fitFontToText();
      }
      Label* pointWeight = findLabel(prefix + "_SlotPointWeight_" + suffix);
      if (pointWeight == nullptr) {
        reportFailedCheck("PointWeightManager::updateSlotLabels", "labelPtr");
      } else if (match->isSlotEmpty(team, slot)) {
        pointWeight->setText(std::string());
      } else {
        setSlotPointWeightLabel(*pointWeight, match->getCurrentPointTotal(), match->getCurrentWeightTotal());
      }
    }
    const int32_t points = match->getTeamPointTotal(team);
    if (Label* label = findLabel(prefix + "_SlotTeamPoint_" + teamDigit)) {
      setSlotTeamPointLabel(*label, points, mPointLimit);
      // The colour is set after the text, because the text is written together with its own
      // colours for each character.
      if (points > mPointLimit) label->setTextColor(overLimit);
    } else {
      reportFailedCheck("PointWeightManager::updateSlotLabels", "labelPtr");
    }
    // Stands outside the label test, so a missing label does not affect the result. A total equal
    // to the limit is still within it: 500 of 500 passes, 501 does not.
    if (points > mPointLimit) mWithinLimits = false;
    const int32_t weight = match->getTeamWeightTotal(team);
    if (Label* label = findLabel(prefix + "_SlotTeamWeight_" + teamDigit)) {
      setSlotTeamWeightLabel(*label, weight, mWeightLimit);
      if (weight > mWeightLimit) label->setTextColor(overLimit);
    } else {
      reportFailedCheck("PointWeightManager::updateSlotLabels", "labelPtr");
    }
    if (weight > mWeightLimit) mWithinLimits = false;
  }
  // Must precede updateVehicleLabels, which reads the totals and team of the current slot;
  // otherwise it would describe the last slot walked.
  if (foundSlot) match->selectSlot(savedTeam, savedSlot);
  updateVehicleLabels();
}

void PointWeightManager::updateVehicleLabels() {
  MatchMaker* match = MatchMaker::getInstance();
  const int32_t points = match->getCurrentPointTotal();
  const int32_t weight = match->getCurrentWeightTotal();
  const int32_t team = match->getCurrentTeam();
  // What the team's other slots leave for this vehicle: the limit less the team total, with the
  // vehicle's own share given back. With a limit of 500, a team total of 420 and a vehicle of 120,
  // the others use 300 and 200 is available. The result is negative when the others alone exceed
  // the limit. Unsigned arithmetic keeps an overflow defined.
  const int32_t pointsAvailable = static_cast<int32_t>(static_cast<uint32_t>(mPointLimit) +
                                                       static_cast<uint32_t>(points) -
                                                       static_cast<uint32_t>(match->getTeamPointTotal(team)));
  const int32_t weightAvailable = static_cast<int32_t>(static_cast<uint32_t>(mWeightLimit) +
                                                       static_cast<uint32_t>(weight) -
                                                       static_cast<uint32_t>(match->getTeamWeightTotal(team)));
  for (Label* label : {mCssLabel, mWsLabel}) {
    if (label == nullptr) continue;
    setPointWeightAndLimitsLabel(*label, points, pointsAvailable, weight, weightAvailable);
    // Uses the mark left by the last updateSlotLabels, which covers both teams, so a vehicle's
    // labels change colour even when another slot or the other team causes the excess. The mark is
    // false until that first walk.
    if (!mWithinLimits) label->setTextColor(Color(kOverLimitColor));
  }
}
