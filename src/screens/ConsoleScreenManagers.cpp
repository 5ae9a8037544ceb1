#include "screens/ConsoleScreenManagers.h"

#include "consoleqv/Console.h"
#include "consoleqv/ConsoleToggler.h"
#include "screens/component/ComponentScreenManager.h"
#include "screens/help/HelpScreenManager.h"
#include "screens/login/LoginScreenManager.h"
#include "screens/options/OptionsScreenManager.h"
#include "screens/vehicle/VehicleScreenManager.h"
#include "screens/wiring/WiringScreenManager.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/EventDispatcher.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxUI.h"
#include "match/PointWeightManager.h"
#include "screens/scenario/GoManager.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "util/ErrorLog.h"

#include <array>
#include <vector>

namespace {

const char* const kTutorialFile = "text/tutorial.tsm";

const std::array<const char*, ConsoleScreenManagers::kRowCount> kRowNames = {
    "login", "options", "scenario", "vehicle", "component", "wiring", "go", "help", "tutorial", "point and weight"};

// The managers that delete what they bind first, then the rest.
const std::array<ConsoleScreenManagers::Row, ConsoleScreenManagers::kRowCount> kDestroyOrder = {
    ConsoleScreenManagers::Scenario,  ConsoleScreenManagers::Vehicle, ConsoleScreenManagers::Options,
    ConsoleScreenManagers::Login,     ConsoleScreenManagers::Component, ConsoleScreenManagers::Wiring,
    ConsoleScreenManagers::Go,        ConsoleScreenManagers::Help,    ConsoleScreenManagers::Tutorial,
    ConsoleScreenManagers::PointWeight};

template <class T>
bool layoutHas(const char* name) {
  return dynamic_cast<T*>(ComponentTree::getInstance()->findComponent(name)) != nullptr;
}

// The scenario screen, the go button and the point and weight labels bind
// components of the console's layout, and a missing one ends the program:
// each is registered only where the layout has made all of its components.
bool layoutHasScenarioScreen() {
  for (const char* name : {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"}) {
    if (!layoutHas<RadioMenu>(name)) return false;
  }
  for (const char* name : {"VehicleButton", "ComponentButton", "WiringButton"}) {
    if (!layoutHas<Button>(name)) return false;
  }
  for (const char* name : {"VehicleScenarioNameLabel", "ComponentScenarioNameLabel", "WiringScenarioNameLabel"}) {
    if (!layoutHas<Label>(name)) return false;
  }
  return layoutHas<EditField>("ScenarioName") && layoutHas<TextBoxUI>("ScenarioDescription");
}

bool layoutHasVehicleLabels() {
  return layoutHas<Label>("CSSVehiclePointWeightAndLimitsLabel") && layoutHas<Label>("WSVehiclePointWeightAndLimitsLabel");
}

// The row of a manager that joins only where the layout has its components;
// it lives on after the console unless the row destroys it.
template <typename Manager>
ConsoleScreenManagers::Entry entryIfLayoutHas(bool (*present)(), const char* manager) {
  ConsoleScreenManagers::Entry entry;
  entry.get = [present, manager]() -> event::EventHandler* {
    if (present()) return Manager::getInstance();
    ErrorLog::printError("%s: the console's layout lacks its components; not registered.\n", manager);
    return nullptr;
  };
  return entry;
}

bool layoutHasGoButton() { return layoutHas<Button>(GoManager::kButtonName) && layoutHasVehicleLabels(); }

// The login, options, vehicle and help screens bind their components on
// their first event, the component and wiring screens when they are made,
// and a missing one ends the program: each joins only
// where the layout that holds its components made its root (a console
// without the shipped layouts, as tests make it, has none of them).
template <typename Manager>
ConsoleScreenManagers::Entry entryWithRoot(const char* root) {
  ConsoleScreenManagers::Entry entry = ConsoleScreenManagers::entryOf<Manager>();
  entry.get = [root]() -> event::EventHandler* {
    bool shown = false;
    if (!ComponentTree::getInstance()->getRootActiveState(root, shown)) return nullptr;
    return Manager::getInstance();
  };
  return entry;
}

// Help also offers Escape before the tree (see HelpScreenManager); the
// manager's end takes that handler out again.
ConsoleScreenManagers::Entry helpEntry() {
  ConsoleScreenManagers::Entry entry = entryWithRoot<HelpScreenManager>(HelpScreenManager::kRootName);
  entry.get = [withRoot = entry.get]() -> event::EventHandler* {
    event::EventHandler* manager = withRoot();
    if (manager != nullptr) {
      event::EventHandler* escape = &HelpScreenManager::getInstance()->escapeKey();
      EventDispatcher::removeHandler(escape);
      EventDispatcher::addHandler(escape, EventDispatcher::kPriorityInput);
    }
    return manager;
  };
  return entry;
}

// The tutorial is registered whatever its file's load reported, and draws
// its balloons as the tree's overlay.
ConsoleScreenManagers::Entry tutorialEntry() {
  ConsoleScreenManagers::Entry entry;
  entry.get = []() -> event::EventHandler* {
    TutorialStateMachine* tutorial = TutorialStateMachine::getInstance();
    tutorial->load(kTutorialFile);
    ComponentTree::getInstance()->setTutorialOverlay(tutorial);
    return tutorial;
  };
  entry.destroy = [] {
    if (TutorialStateMachine::exists()) ComponentTree::getInstance()->setTutorialOverlay(nullptr);
    TutorialStateMachine::destroyInstance();
  };
  return entry;
}

std::array<ConsoleScreenManagers::Entry, ConsoleScreenManagers::kRowCount> defaultRows() {
  std::array<ConsoleScreenManagers::Entry, ConsoleScreenManagers::kRowCount> rows;
  rows[ConsoleScreenManagers::Login] = entryWithRoot<LoginScreenManager>(ConsoleToggler::kLayoutRoot);
  rows[ConsoleScreenManagers::Options] = entryWithRoot<OptionsScreenManager>(ConsoleToggler::kLayoutRoot);
  rows[ConsoleScreenManagers::Vehicle] = entryWithRoot<VehicleScreenManager>(ConsoleToggler::kLayoutRoot);
  rows[ConsoleScreenManagers::Component] = entryWithRoot<ComponentScreenManager>(ConsoleToggler::kLayoutRoot);
  rows[ConsoleScreenManagers::Wiring] = entryWithRoot<WiringScreenManager>(ConsoleToggler::kLayoutRoot);
  rows[ConsoleScreenManagers::Scenario] =
      entryIfLayoutHas<ScenarioScreenManager>(&layoutHasScenarioScreen, "ScenarioScreenManager");
  rows[ConsoleScreenManagers::Scenario].destroy = [] { ScenarioScreenManager::destroyInstance(); };
  rows[ConsoleScreenManagers::Go] = entryIfLayoutHas<GoManager>(&layoutHasGoButton, "GoManager");
  rows[ConsoleScreenManagers::Help] = helpEntry();
  rows[ConsoleScreenManagers::Tutorial] = tutorialEntry();
  rows[ConsoleScreenManagers::PointWeight] =
      entryIfLayoutHas<PointWeightManager>(&layoutHasVehicleLabels, "PointWeightManager");
  return rows;
}

std::array<ConsoleScreenManagers::Entry, ConsoleScreenManagers::kRowCount>& rows() {
  static std::array<ConsoleScreenManagers::Entry, ConsoleScreenManagers::kRowCount> table = defaultRows();
  return table;
}

std::vector<event::EventHandler*>& registered() {
  static std::vector<event::EventHandler*> handlers;
  return handlers;
}

}  // namespace

const char* ConsoleScreenManagers::rowName(Row row) { return row >= 0 && row < kRowCount ? kRowNames[row] : ""; }

int ConsoleScreenManagers::priority(Row) { return EventDispatcher::kPriorityScreens; }

ConsoleScreenManagers::Entry ConsoleScreenManagers::install(Row row, Entry entry) {
  if (row < 0 || row >= kRowCount) return Entry();
  Entry before = std::move(rows()[row]);
  rows()[row] = std::move(entry);
  return before;
}

const ConsoleScreenManagers::Entry& ConsoleScreenManagers::entry(Row row) {
  static const Entry kNone;
  return row >= 0 && row < kRowCount ? rows()[row] : kNone;
}

void ConsoleScreenManagers::restoreDefaults() { rows() = defaultRows(); }

void ConsoleScreenManagers::registerAll() {
  for (int index = 0; index < kRowCount; ++index) {
    const Row row = static_cast<Row>(index);
    const Entry& each = rows()[row];
    event::EventHandler* manager = each.get ? each.get() : nullptr;
    if (manager == nullptr) continue;
    EventDispatcher::addHandler(manager, priority(row));
    registered().push_back(manager);
  }
}

void ConsoleScreenManagers::destroyAll() {
  for (event::EventHandler* manager : registered()) EventDispatcher::removeHandler(manager);
  registered().clear();
  for (Row row : kDestroyOrder) {
    const Entry& each = rows()[row];
    if (each.destroy) each.destroy();
  }
}

void ConsoleScreenManagers::openConsole() {
  Console::getInstance();
  // A console made before (a layout's call) has its managers already.
  if (registered().empty()) registerAll();
}

void ConsoleScreenManagers::closeConsole() {
  if (!Console::exists()) return;
  EventDispatcher::removeHandler(Console::getInstance());
  destroyAll();
  Console::destroyInstance();
}
