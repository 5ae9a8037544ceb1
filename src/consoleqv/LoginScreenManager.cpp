/*
 * Runs the login screen from events and from the "login" console command. Whichever comes first
 * binds the GUI components through prepareNewUserField, as the other methods use those pointers
 * unchecked. The button and the command both end in login, while a new user goes through
 * createNewUser, which takes the name from the edit field. Most follow-up work is posted to the
 * event queue, so it happens after the method has returned.
 */
#include "consoleqv/LoginScreenManager.h"

#include "assets/PackedFile.h"
#include "consoleqv/ConsoleMatchHost.h"
#include "consoleqv/ConsoleShellHooks.h"
#include "consoleqv/Loading.h"
#include "consoleqv/PlayerNames.h"
#include "consoleqv/VehicleHoloBox.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/ListBox.h"
#include "language/ICECompiler.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "world/World.h"

#include <cstdlib>

namespace {

LoginScreenManager* gInstance = nullptr;

void post(int type, const std::string& text = std::string()) {
  Event event(type);
  event.s = text;
  EventDispatcher::addEvent(event);
}

class LoginUser : public ConsoleCommand {
public:
  LoginUser() : ConsoleCommand("login") {}
  std::string executeArgs(const Words& words) override {
    // The command itself is words[0], so exactly one name must follow.
    if (words.size() != 2) return getUsage();
    const std::string used = LoginScreenManager::getInstance()->login(words[1]);
    if (used.empty()) return "LoginScreenManager::login(): no user name given.\n";
    return "Logged in as user " + used + ".\n";
  }
  std::string getUsage() override {
    return "Login [username] -- logs in as the named user. Should only be used from the login screen or a "
           "script.\n";
  }
  bool showInHelp() override { return true; }
};

LoginUser theLoginUser;

}  // namespace

LoginScreenManager* LoginScreenManager::getInstance() {
  // After destroyInstance the next call makes a new instance, which has to bind its components
  // afresh.
  if (gInstance == nullptr) gInstance = new LoginScreenManager;
  return gInstance;
}

void LoginScreenManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// An absent or empty registry entry leaves the value read earlier in place; before any such read
// that is an empty string.
std::string LoginScreenManager::getLastLogin() {
  util::RegEntry& entry = util::RegistryMap::lookup(kLastLoginKey);
  if (entry.exists() && !entry.getString().empty()) mLastLogin = entry.getString();
  return mLastLogin;
}

void LoginScreenManager::setLastLogin(const std::string& name) {
  util::RegistryMap::lookup(kLastLoginKey).setCString(name.c_str());
}

void LoginScreenManager::prepareNewUserField() {
  ComponentTree* tree = ComponentTree::getInstance();
  mUserList = tree->crucialComponentPtrWithName<DropdownList>(kUserListName);
  mVehicleHoloBox = tree->crucialComponentPtrWithName<VehicleHoloBox>(kVehicleHoloBoxName);
  mNewUserField = tree->crucialComponentPtrWithName<EditField>(kNewUserFieldName);
  // From here on handleEvent and login skip this method, so the list is not filled a second time.
  mComponentsFound = true;
  populateUserList();
  mUserList->setHidden(true);
  if (const char* logname = std::getenv("LOGNAME")) {
    const Event created(EvLoginNewUserCreated);
    mNewUserField->setText(logname);
    // The text is in the field before this event is handled, because createNewUser takes the name
    // from there.
    EventDispatcher::addEvent(created);
  }
}

void LoginScreenManager::populateUserList() {
  for (const std::string& name : ConsoleMatchHost::current().getUserNames()) mUserList->listBox()->addItem(name, name);
  Event select(EvDoSelectItem, "LoginScreenManager", kUserListName);
  select.s = getLastLogin();
  EventDispatcher::addEvent(select);
}

// The order matters: the slots are compiled and cleared before match.login switches the user, and
// the user's folder is made before the vehicle box is refilled for that name. A name that reduces
// to nothing is logged and refused before anything changes.
std::string LoginScreenManager::login(const std::string& wanted) {
  const std::string name = reducePlayerName(wanted);
  if (name.empty()) {
    ErrorLog::printError("LoginScreenManager::login(): no user name given.\n");
    return std::string();
  }
  // The command may come from a start-up script, before any event.
  if (!mComponentsFound) prepareNewUserField();
  ConsoleMatchHost& match = ConsoleMatchHost::current();
  beginLoading();
  match.compileAndClearAllSlots();
  PackedFile::makeUserDirectory("Vehicles/");
  PackedFile::makeUserDirectory("Vehicles/" + name);
  match.login(name);
  mVehicleHoloBox->populateVehicles(name);
  post(EvLoginUserChanged, name);
  post(EvLoginNewUserUI, name);
  setLastLogin(name);
  post(EvGoManagerChangeNotify);
  endLoading();
  // Posted after endLoading, so the mode change is queued behind the event that finishes the
  // loading display.
  post(EvSetConsoleMode, "ScenarioMode");
  return name;
}

void LoginScreenManager::createNewUser() {
  std::string name = mNewUserField->getText();
  ICECompiler::makeIdentifier(name);
  // A name already in the list is just selected; no second entry or folder is made.
  if (mUserList->selectItemWithText(name)) return;
  mUserList->selectItem(mUserList->addItem(name, name));
  // The parent first: in a fresh preferences directory it is not there yet.
  PackedFile::makeUserDirectory("Vehicles/");
  PackedFile::makeUserDirectory("Vehicles/" + name);
  ConsoleMatchHost::current().login(name);
  post(EvLoginNewUserCreatedUI);
  ComponentTree::getInstance()->refreshMode("TutorialScenarioMode");
}

bool LoginScreenManager::handleEvent(Event& event) {
  if (!mComponentsFound) prepareNewUserField();
  switch (event.type) {
    case EvLoginNewUserCreated:
      createNewUser();
      break;
    case EvLoginButtonClicked: {
      // With nothing selected the index is negative and login gets an empty name, which it
      // refuses.
      const int selected = mUserList->selectedIndex();
      login(selected >= 0 ? mUserList->itemText(selected) : std::string());
      break;
    }
    case EvKeyPress: {
      const ConsoleShellHooks& shell = ConsoleShellHooks::installed();
      // Without a gameMode hook the mode is 0, which differs from kConsoleMode, so the Return key
      // does nothing.
      const int mode = shell.gameMode ? shell.gameMode() : 0;
      if (event.i == kReturnKey && mode == kConsoleMode && ComponentTree::getInstance()->isModeActive("OptionsQuit")) {
        // Return posts the button's own event, so both take the same path.
        post(EvLoginButtonClicked);
      }
      break;
    }
    case EvExitGame:
      ConsoleMatchHost::current().compileAllSlots();
      break;
    case EvEnterCredits:
      World::getInstance()->selectScenario(kCreditsScenario);
      break;
    default:
      break;
  }
  return false;
}
