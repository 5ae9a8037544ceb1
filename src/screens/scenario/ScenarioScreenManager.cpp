// Compiled alone: its gInstance has the name of the other screen managers' here.
#include "screens/scenario/ScenarioScreenManager.h"

#include "assets/PackedFile.h"
#include "consoleqv/Loading.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxUI.h"
#include "match/MatchMaker.h"
#include "match/MatchWorld.h"
#include "match/ScenarioChoice.h"
#include "match/UserRecord.h"
#include "sound/CDManager.h"
#include "util/ErrorLog.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"

#include <cstring>

namespace {

ScenarioScreenManager* gInstance = nullptr;

std::string defaultsText(const std::string& category, int32_t level, bool required) {
  return category + ", level " + std::to_string(level) + ", " + (required ? "" : "not ") + "required";
}

}  // namespace

ScenarioScreenManager* ScenarioScreenManager::getInstance() {
  if (gInstance == nullptr) gInstance = new ScenarioScreenManager;
  return gInstance;
}

// Unlike getInstance, creates nothing: null means that there is no scenario screen, a case
// GoManager handles by asking the world for an arena instead.
ScenarioScreenManager* ScenarioScreenManager::findInstance() { return gInstance; }

// The pointer is cleared before the delete, so code that runs during the destructor gets null from
// findInstance and not a half-destroyed manager.
void ScenarioScreenManager::destroyInstance() {
  ScenarioScreenManager* doomed = gInstance;
  gInstance = nullptr;
  delete doomed;
}

ScenarioScreenManager::ScenarioScreenManager() : mCurrentEntry(std::string(), std::string(), 1, true) {}

ScenarioScreenManager::~ScenarioScreenManager() {
  if (gInstance == this) gInstance = nullptr;
  ScenarioChoice::current().clear();
  // A later manager finds its own widgets and builds its own list.
  resetComponentsFound();
}

// The pointer leads into mGroups, so it must not be kept across makeGroups, which empties and
// refills that container.
ScenarioGroup* ScenarioScreenManager::findGroup(const std::string& name) {
  for (ScenarioGroup& group : mGroups) {
    if (group.getName() == name) return &group;
  }
  return nullptr;
}

// Gathers candidate paths, from the user's records or else the built-in names, sorts them by the
// level file and loads each one into its group. It needs the groups in place: loadScenario drops a
// scenario whose group it cannot find.
void ScenarioScreenManager::buildScenarioList() {
  // The list is the logged-in user's own: nothing of the user before stays.
  for (ScenarioGroup& group : mGroups) group.clearEntries();
  std::vector<std::string> candidates;
  UserRecord* users = UserRecord::getInstance();
  if (users->isLoggedIn()) {
    // The records are numbered from scen1 without gaps: the first missing number ends the list, so
    // with scen3 absent a scen4 is not read.
    for (int number = 1;; ++number) {
      std::string path;
      if (!users->getStringRecord("scen" + std::to_string(number), path)) break;
      candidates.push_back(path);
    }
  } else {
    std::vector<std::string> names;
    tokenize(kBuiltInScenarios, " ", names);
    for (const std::string& name : names) candidates.push_back("Scenarios/" + name + ".vmf");
  }

  std::vector<std::string> levels;
  {
    PackedFile file;
    file.open(kLevelFile);
    if (!file.eof()) {
      char buffer[256];
      while (file.getline(buffer, sizeof buffer) == 1) {
        std::vector<std::string> words;
        // Only the first word of a line counts, so the rest of the line may hold anything.
        tokenize(std::string("Scenarios/") + buffer, " \r\n", words);
        if (!words.empty()) levels.push_back(words[0]);
      }
    }
  }

  // Walks the level file backwards and moves each match to the end; the loading loop then runs
  // from the end. With candidates A B C D and a file naming C then A, the moves give B C D A, then
  // B D A C, and loading goes C, A, D, B. Scenarios in the file thus come first and in its order,
  // the others after them in reverse.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
      if (compareStringsNoCase(*candidate, *level) == 0) {
        // The path is copied before the erase destroys it, and the loop must be left after the
        // move, because erase and push_back invalidate its iterators.
        const std::string moved = *candidate;
        candidates.erase(candidate);
        candidates.push_back(moved);
        break;
      }
    }
  }
  for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) loadScenario(*candidate);
  // Then the protected scenarios the user holds an unlock record for.
  LoadProtectedScenario loader(this);
  users->forEachIntRecord(kUnlockPrefix, loader);
}

bool ScenarioScreenManager::isListed(const std::string& path) const { return groupListing(path) != nullptr; }

const ScenarioGroup* ScenarioScreenManager::groupListing(const std::string& path) const {
  ScenarioEntry entry;
  for (const ScenarioGroup& group : mGroups) {
    if (group.findScenario(path, entry)) return &group;
  }
  return nullptr;
}

// Splits the scenario's descriptor into category, level digit and flag: "Race3 N" gives "Race"
// plus the menu suffix, level 3, not required. Without a usable descriptor the default group and
// Placing's own defaults stand. A well-formed one with an unknown category keeps its group name,
// so callers must expect findGroup to return null for it.
ScenarioScreenManager::Placing ScenarioScreenManager::placeScenario(const std::string& path, VirtualMachine* vm,
                                                                    const char* caller) {
  Placing placing;
  placing.group = kDefaultGroup;
  bool described = false;
  std::string descriptor;
  if (vm->definesMethod("getScenarioDescriptorString")) {
    ICEfunc<std::string> answer(vm, "getScenarioDescriptorString");
    described = answer.succeeded();
    descriptor = answer.getResult();
  }
  if (!described) {
    placing.problem = "can't get descriptor, defaulting to " + defaultsText(placing.group, placing.level, placing.required);
  } else {
    std::vector<std::string> words;
    tokenize(descriptor, " ", words);
    if (words.size() == 2 && !words[0].empty()) {
      const char digit = words[0].back();
      placing.group = words[0].substr(0, words[0].size() - 1) + kMenuSuffix;
      // Just the last character is the level, and it is cut off whether or not it is a digit:
      // "Race12 R" asks for category "Race1" at level 2, and "Race N" for "Rac" at level 0.
      placing.level = digit >= '0' && digit <= '9' ? digit - '0' : 0;
      const char flag = words[1][0];
      // Any other letter leaves the default in place.
      if (flag == 'N' || flag == 'n') placing.required = false;
      if (flag == 'R' || flag == 'r') placing.required = true;
    } else {
      placing.problem = "invalid descriptor '" + descriptor + "', defaulting to " +
                        defaultsText(placing.group, placing.level, placing.required);
    }
  }
  if (placing.problem.empty() && findGroup(placing.group) == nullptr) {
    placing.problem = "descriptor '" + descriptor + "' names no category (" + kCategoryNames + "), so no menu lists it";
  }
  if (!placing.problem.empty() && ErrorLog::isEnabled('e')) {
    // The author mends the descriptor in the scenario's source.
    ErrorLog::printString(std::string(caller) + "(" + path + "): " + placing.problem + "; " +
                          MatchMaker::describeScenario(path) + " returns it from getScenarioDescriptorString");
  }
  return placing;
}

// True means the class loaded and was not refused for want of an unlock record; a scenario whose
// descriptor names no category also returns true, though no menu lists it. A title that cannot be
// had stays empty.
bool ScenarioScreenManager::loadScenario(const std::string& path) {
  RCPtr<VMProxy> proxy(new VMProxy(path, kScenarioSystemObject));
  if (!proxy->isLoaded()) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printString("ScenarioScreenManager::loadScenario(" + path + "): can't load");
    return false;
  }
  VirtualMachine* vm = proxy->getVM();
  if (vm->definesMethod("auth")) {
    ICEfunc<std::string> auth(vm, "auth");
    if (auth.succeeded() && !hasValidUnlock(path, auth.getResult())) return false;
  }
  std::string title;
  if (vm->definesMethod("getTitle")) {
    ICEfunc<std::string> answer(vm, "getTitle");
    if (answer.succeeded()) title = answer.getResult();
  }
  const Placing placing = placeScenario(path, vm, "ScenarioScreenManager::loadScenario");
  if (ScenarioGroup* group = findGroup(placing.group)) {
    group->addScenario(path, title, placing.level, placing.required);
  }
  return true;
}

// --- the screen: its widgets, the choice of a scenario and its events ---

namespace {

// One flag for the whole file, not one per manager, which is why the destructor has to reset it
// for the next instance.
bool sComponentsFound = false;

const char* const kScenarioMode = "ScenarioMode";
const char* const kGroupNames[] = {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu",
                                   "TutorialRadioMenu"};
const char* const kNameLabels[] = {"VehicleScenarioNameLabel", "ComponentScenarioNameLabel",
                                   "WiringScenarioNameLabel"};

// Adds the event to the dispatcher's queue. Mode changes in this file use processSingleEvent
// instead, because the steps after them count on the new mode.
void queue(int32_t type, const std::string& sender = std::string(), const std::string& text = std::string()) {
  EventDispatcher::addEvent(Event(type, sender, std::string(), 0, 0, 0, 0, 0.0f, text));
}

std::string shortName(const std::string& path) {
  std::vector<std::string> parts;
  splitPath(path, parts);
  return parts[2];
}

}  // namespace

void ScenarioScreenManager::resetComponentsFound() { sComponentsFound = false; }

// Drops all entries together with the old groups, so buildScenarioList has to follow. The first
// name in kGroupNames also serves showCategoryMenu when no category is chosen.
void ScenarioScreenManager::makeGroups() {
  mGroups.clear();
  for (const char* name : kGroupNames) mGroups.emplace_back(name);
}

// Runs its body once, on the first event or the first choice by path. Groups come before the list,
// which is sorted into them, and the menus are refreshed last, when the entries are there.
void ScenarioScreenManager::findComponents() {
  if (sComponentsFound) return;
  ComponentTree* tree = ComponentTree::getInstance();
  mScenarioNameField = tree->crucialComponentPtrWithName<EditField>("ScenarioName");
  mScenarioDescriptionBox = tree->crucialComponentPtrWithName<TextBoxUI>("ScenarioDescription");
  mVehicleButton = tree->crucialComponentPtrWithName<Button>("VehicleButton");
  mComponentButton = tree->crucialComponentPtrWithName<Button>("ComponentButton");
  mWiringButton = tree->crucialComponentPtrWithName<Button>("WiringButton");
  for (int index = 0; index < 3; ++index) {
    mScenarioNameLabels[index] = tree->crucialComponentPtrWithName<Label>(kNameLabels[index]);
  }
  // Looked up without the "crucial" variant: this button may be absent, and the pointer is then
  // null, which the enabling code checks for.
  mNavVehiclesButton = dynamic_cast<Button*>(tree->findComponent(kNavVehicles));
  makeGroups();
  buildScenarioList();
  // Set before the refresh, so that an event handled during it would not build everything a second
  // time.
  sComponentsFound = true;
  refreshAllGroups();
  // Nothing is chosen yet: no way on to the vehicles.
  if (mCurrentScenarioPath.empty()) disableScreenButtons();
}

// Always returns false, so the manager never claims an event. EvMinorChange can come from any
// component; chooseScenario sorts out those that are not from a category menu.
bool ScenarioScreenManager::handleEvent(Event& event) {
  findComponents();
  switch (event.type) {
  case EvMinorChange:
    chooseScenario(event);
    break;
  case EvLoginUserChanged:
    userChanged();
    break;
  case EvScenarioWon:
    scenarioWon(event);
    break;
  case EvScenarioReplayScenario:
    MatchWorld::current().replayScenario();
    break;
  case EvScenarioRestartScenario:
    MatchWorld::current().restartScenario();
    break;
  default:
    break;
  }
  return false;
}

void ScenarioScreenManager::chooseScenario(const Event& event) {
  const ScenarioGroup* group = findGroup(event.sender);
  if (group == nullptr) return;
  // Only a scenario row chooses: a menu that reports its heading, the row
  // of an empty category or no row at all chooses nothing; the scenario
  // chosen before stays, with its arena.
  ScenarioEntry listed;
  if (!group->findScenario(event.s, listed)) return;
  // chooseScenarioByPath notes a menu that still has another row selected. One report of just that
  // row is dropped here, since it would undo the choice made by path. The note is cleared by the
  // first valid row from any menu, so picking the same row again works.
  const bool stale = event.sender == mStaleMenu && event.s == mStaleKey;
  mStaleMenu.clear();
  mStaleKey.clear();
  if (stale) return;
  if (MatchWorld::current().isScenarioRunning()) {
    // The console over a match: the match's arena stays until it ends.
    CommandConsole::sayFailure(kMatchUnderWayLine);
    return;
  }
  beginLoading();
  drawLoadingFrame();
  const std::string path = event.s;
  const std::string::size_type offset = event.sender.find(kMenuSuffix);
  // The five menus' names all end in the suffix, and only they get here.
  if (offset == std::string::npos) ErrorLog::suspend("ScenarioScreenManager", __LINE__, "offset != string::npos");
  if (offset == 0) ErrorLog::suspend("ScenarioScreenManager", __LINE__, "offset > 0");
  // Has to be set before setScenario, which passes it to the CD manager to pick the music.
  mCurrentCategory = offset == std::string::npos ? event.sender : event.sender.substr(0, offset);
  const bool changed = setScenario(path, false);
  // The same scenario again: the slots it fills with its own vehicles that
  // the player emptied get them back.
  if (!changed) MatchMaker::getInstance()->giveBackScenarioVehicles();
  // getCurrentCategory derives its answer from this name, so the assignment must come before the
  // setCategory call.
  mCurrentGroupName = event.sender;
  ScenarioChoice::current().setCategory(getCurrentCategory());
  showChosenScenario(changed);
  endLoading();
}

// Chooses a scenario without a menu click. It returns false only when the class cannot be loaded,
// and then neither the category argument nor the current choice has changed.
bool ScenarioScreenManager::chooseScenarioByPath(const std::string& path, std::string& category) {
  findComponents();
  Placing placing;
  {
    RCPtr<VMProxy> proxy(new VMProxy(path, kScenarioSystemObject));
    if (!proxy->isLoaded()) {
      ErrorLog::printError("ScenarioScreenManager::chooseScenarioByPath(%s): can't load the scenario's class.\n",
                           path.c_str());
      return false;
    }
    placing = placeScenario(path, proxy->getVM(), "ScenarioScreenManager::chooseScenarioByPath");
  }
  // A descriptor that names no category still starts by its path; its
  // category is then none.
  ScenarioGroup* group = findGroup(placing.group);
  category = group != nullptr ? placing.group.substr(0, placing.group.size() - std::string(kMenuSuffix).size())
                              : std::string();
  beginLoading();
  drawLoadingFrame();
  mCurrentCategory = category;
  // Forced, so the scenario is set up afresh even if it is the current one; that is also why
  // showChosenScenario is told of a change below.
  setScenario(path, true);
  mCurrentGroupName = group != nullptr ? placing.group : std::string();
  ScenarioChoice::current().setCategory(getCurrentCategory());
  if (group != nullptr) {
    ScenarioEntry entry;
    RadioMenu* menu = dynamic_cast<RadioMenu*>(ComponentTree::getInstance()->findComponent(placing.group));
    if (menu != nullptr && group->findScenario(path, entry)) {
      // Brings the menu in line with the choice. Should the menu report this as a change,
      // setScenario finds the path already current and does not select it again.
      menu->selectItemWithKey(path);
    } else if (menu != nullptr) {
      // The menu has no row for this scenario and keeps its old selection; remembering that row
      // lets chooseScenario ignore one report of it.
      mStaleMenu = placing.group;
      mStaleKey = menu->selectedKey();
    }
  }
  showChosenScenario(true);
  endLoading();
  return true;
}

// Title, description and file name are read from the world, so selectScenario must have run
// before. The help selection and the Go notice are sent even for a repeated choice; the selection
// event and the tutorial switch follow only a real change.
void ScenarioScreenManager::showChosenScenario(bool changed) {
  MatchWorld& world = MatchWorld::current();
  const std::string title = world.getScenarioTitle();
  for (Label* label : mScenarioNameLabels) {
    if (label != nullptr) label->setText(title);
  }
  if (mScenarioNameField != nullptr) mScenarioNameField->setText(title);
  std::string description = world.getScenarioDescription();
  replaceChar(description, '|', '\n');
  if (mScenarioDescriptionBox != nullptr) mScenarioDescriptionBox->setText(description);

  const std::string name = shortName(world.getCurrentScenarioVMF());
  queue(EvHelpSelection, "Scenario", name);
  if (changed) {
    queue(EvScenarioSelectedUI, std::string(), name);
    // A tutorial is known by its file name: "t_Jump" and "T_Jump" count, "tJump" does not. The
    // length test protects the look at the second character.
    const bool tutorial = name.size() >= 2 && (name[0] == 't' || name[0] == 'T') && name[1] == '_';
    TutorialStateMachine::getInstance()->setOn(tutorial);
  }
  // Makes GoManager work out again whether Go is on; it asks this manager for the current path and
  // lock, so both must be settled by the time the event is handled.
  queue(EvGoManagerChangeNotify);
}

// Clears the choice on the screen but leaves the world's scenario and the user's last-scenario
// record alone. GoManager goes by the path while this manager exists, so Go turns off. The
// category must be emptied before showCategoryMenu, which branches on it.
void ScenarioScreenManager::forgetScenario() {
  mCurrentScenarioPath.clear();
  mCurrentGroupName.clear();
  mCurrentCategory.clear();
  for (Label* label : mScenarioNameLabels) {
    if (label != nullptr) label->setText(std::string());
  }
  if (mScenarioNameField != nullptr) mScenarioNameField->setText(std::string());
  if (mScenarioDescriptionBox != nullptr) mScenarioDescriptionBox->setText(std::string());
  disableScreenButtons();
  showCategoryMenu();
  queue(EvGoManagerChangeNotify);
}

// The common step behind a menu click, a choice by path and a login. Callers set mCurrentCategory
// first. False means the path was current already and nothing was touched; force skips that test.
bool ScenarioScreenManager::setScenario(const std::string& path, bool force) {
  if (path == mCurrentScenarioPath && !force) return false;
  MatchMaker::getInstance()->compileAllSlots();
  ScenarioChoice::current().clearComponents();
  MatchWorld::current().selectScenario(path);
  CDManager::getInstance()->playCategory(mCurrentCategory);
  mCurrentScenarioPath = path;
  // userChanged reads this record to put the player back on the same scenario.
  UserRecord::getInstance()->setStringRecord(kLastScenarioRecord, path);
  queue(EvScenarioSelected);
  // The component and wiring buttons stay off from here on; only the vehicle buttons can come back
  // in this function.
  disableScreenButtons();
  if (!isCurrentScenarioLocked()) enableVehicleButton();
  return true;
}

void ScenarioScreenManager::userChanged() {
  Event mode(EvSetConsoleMode, std::string(), std::string(), 0, 0, 0, 0, 0.0f, kScenarioMode);
  EventDispatcher::processSingleEvent(&mode);
  // Everything listed is the new user's: his scenarios, his unlocks.
  buildScenarioList();
  refreshAllGroups();
  // Each player starts on his own last scenario while he has it, else on
  // none: the scenario the player before chose is not his.
  std::string own;
  UserRecord::getInstance()->getStringRecord(kLastScenarioRecord, own);
  // The list has just been rebuilt for this user, so a recorded scenario he no longer has is found
  // in no group and counts as none.
  const ScenarioGroup* group = own.empty() ? nullptr : groupListing(own);
  if (group == nullptr) {
    forgetScenario();
    return;
  }
  const std::string groupName = group->getName();
  mCurrentCategory = groupName.substr(0, groupName.size() - std::string(kMenuSuffix).size());
  // Forced because the player before may have had the same scenario chosen, and an unforced call
  // would then do nothing.
  setScenario(own, true);
  mCurrentGroupName = groupName;
  ScenarioChoice::current().setCategory(getCurrentCategory());
  if (RadioMenu* menu = dynamic_cast<RadioMenu*>(ComponentTree::getInstance()->findComponent(groupName))) {
    menu->selectItemWithKey(own);
  }
  showCategoryMenu();
  showChosenScenario(true);
}

void ScenarioScreenManager::showCategoryMenu() {
  if (mCurrentCategory.empty()) {
    // Any category's mode names the region.
    const std::string first = kGroupNames[0];
    ComponentTree::getInstance()->setInactiveMode(first.substr(0, first.size() - std::strlen(kMenuSuffix)) +
                                                  kScenarioMode);
    return;
  }
  // With category "Race" the mode is "RaceScenarioMode". It is processed at once, so the menu is
  // showing before the caller goes on.
  Event mode(EvSetConsoleMode, std::string(), std::string(), 0, 0, 0, 0, 0.0f, mCurrentCategory + kScenarioMode);
  EventDispatcher::processSingleEvent(&mode);
}

// Records the win, then, once every group is complete, grants and lists the final scenario. A win
// counts only with the value 1 and the official slots intact.
void ScenarioScreenManager::scenarioWon(const Event& event) {
  if (event.i != 1 || !MatchMaker::getInstance()->officialSlotsIntact()) return;
  ScenarioGroup* group = findGroup(mCurrentGroupName);
  // Happens after a choice by path whose descriptor names no category, which leaves the group name
  // empty.
  if (group == nullptr) {
    ErrorLog::printError("ScenarioScreenManager::handleEvent(): ScenarioWon with no current category, not "
                         "recorded.\n");
    return;
  }
  group->markCompleted(mCurrentScenarioPath);
  for (const ScenarioGroup& each : mGroups) {
    if (!each.allCompleted()) return;
  }
  UserRecord* users = UserRecord::getInstance();
  int32_t record = 0;
  // A record of any value means the grant was made before; its value is not checked here.
  if (users->getIntRecord(kUnlockPrefix + std::string(UserRecord::kFinalScenario), record)) return;
  // The message appears only when the grant succeeded and a logged-in user could not be saved. The
  // record then still sits in the user's records, ready for a later save.
  if (grantNewScenario(UserRecord::kFinalScenario) && users->isLoggedIn() && !users->saveCurrentUser()) {
    ErrorLog::printError("ScenarioScreenManager::handleEvent(): the grant of %s is kept for the next save.\n",
                         UserRecord::kFinalScenario);
  }
  // Must follow the grant: loadScenario looks for the unlock record that the grant has just
  // written.
  loadScenario(UserRecord::kFinalScenario);
  refreshAllGroups();
}

// Not const, because the lookup fills mCurrentEntry as a side effect. A scenario without a group,
// or one its group does not list, counts as not locked, so one chosen by path can still be
// started.
bool ScenarioScreenManager::isCurrentScenarioLocked() {
  ScenarioGroup* group = findGroup(mCurrentGroupName);
  if (group == nullptr || !group->findScenario(mCurrentScenarioPath, mCurrentEntry)) return false;
  return mCurrentEntry.isLocked();
}

void ScenarioScreenManager::refreshAllGroups() {
  for (ScenarioGroup& group : mGroups) group.refresh();
}

void ScenarioScreenManager::disableScreenButtons() {
  if (mVehicleButton != nullptr) mVehicleButton->setEnabled(false);
  if (mNavVehiclesButton != nullptr) mNavVehiclesButton->setEnabled(false);
  if (mComponentButton != nullptr) mComponentButton->setEnabled(false);
  if (mWiringButton != nullptr) mWiringButton->setEnabled(false);
}

void ScenarioScreenManager::enableVehicleButton() {
  if (mVehicleButton != nullptr) mVehicleButton->setEnabled(true);
  if (mNavVehiclesButton != nullptr) mNavVehiclesButton->setEnabled(true);
}

// Works from mCurrentGroupName, not mCurrentCategory, so it follows that name's updates. The
// suffix is cut only when something stands before it; other names, the empty one included, come
// back unchanged.
std::string ScenarioScreenManager::getCurrentCategory() const {
  const std::string suffix = kMenuSuffix;
  const std::string& name = mCurrentGroupName;
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return name.substr(0, name.size() - suffix.size());
  }
  return name;
}
