// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "screens/login/LoginScreenManager.h"

#include "assets/PackedFile.h"
#include "consoleqv/ConsoleShellHost.h"
#include "consoleqv/Loading.h"
#include "construction/VehicleHoloBox.h"
#include "screens/login/PlayerNames.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "match/MatchMaker.h"
#include "match/MatchSetup.h"
#include "match/UserRecord.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "world/GameMode.h"
#include "world/World.h"

#include <cstdlib>

namespace {

LoginScreenManager* gInstance = nullptr;

void post(int type, const std::string& text = std::string()) {
  Event event(type);
  event.s = text;
  EventDispatcher::addEvent(event);
}

// The console line under every screen: where the login screen says why it
// refused a name.
void say(const std::string& text, bool failure = false) {
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, "LoginScreenManager", std::string(), 0, 0,
                                  failure ? kConsoleLineFailure : 0, 0, 0.0f, text + "\n"));
}

class LoginUser : public ConsoleCommand {
public:
  LoginUser() : ConsoleCommand("login") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 2) return getUsage();
    LoginScreenManager* screen = LoginScreenManager::getInstance();
    const std::string used = screen->login(words[1]);
    if (used.empty()) return screen->getLastRefusal() + "\n";
    const std::string failure = UserRecord::getInstance()->getSaveFailure();
    return "Logged in as user " + used + "." + (failure.empty() ? std::string() : " " + failure) + "\n";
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
  if (gInstance == nullptr) gInstance = new LoginScreenManager;
  return gInstance;
}

void LoginScreenManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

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
  mUserList = tree->crucialComponentPtrWithName<DropdownList>(mUserListName);
  mVehicleHoloBox = tree->crucialComponentPtrWithName<VehicleHoloBox>(mVehicleHoloBoxName);
  mNewUserField = tree->crucialComponentPtrWithName<EditField>(mNewUserFieldName);
  mNewUserField->setTypingRule(isNameCharacter, kMaxPlayerNameLength);
  mComponentsFound = true;
  populateUserList();
  mUserList->setHidden(true);
  if (const char* logname = std::getenv("LOGNAME")) {
    const Event created(EvLoginNewUserCreated);
    mNewUserField->setText(logname);
    EventDispatcher::addEvent(created);
  }
}

void LoginScreenManager::showLoggedIn(const std::string& name) {
  if (auto* label = dynamic_cast<Label*>(ComponentTree::getInstance()->findComponent(kLoggedInLabelName))) {
    label->setText("Playing as " + name + ".");
  }
}

void LoginScreenManager::populateUserList() {
  for (const std::string& name : UserRecord::getInstance()->getUserNames()) mUserList->listBox()->addItem(name, name);
  Event select(EvDoSelectItem, "LoginScreenManager", mUserListName);
  select.s = getLastLogin();
  EventDispatcher::addEvent(select);
}

void LoginScreenManager::refuse(const std::string& name, const std::string& reason, bool failure) {
  mLastRefusal = reason;
  // The player's typing, not a fault of the game: the console line says why.
  ErrorLog::printWarning("LoginScreenManager: the name \"%s\" was refused: %s\n", name.c_str(), reason.c_str());
  say(reason, failure);
}

std::string LoginScreenManager::login(const std::string& name) {
  // The command may come from a start-up script, before any event.
  if (!mComponentsFound) prepareNewUserField();
  if (ConsoleShellHost::current().getGameMode() == GameMode::kInGame) {
    refuse(name, kMatchUnderWayLine);
    return std::string();
  }
  if (name.empty()) {
    refuse(name, "No player is chosen yet: type a name and press New player.");
    return std::string();
  }
  const PlayerNameCheck check = checkPlayerName(name);
  if (!check.refusal.empty()) {
    refuse(name, check.refusal);
    return std::string();
  }
  beginLoading();
  MatchMaker::getInstance()->compileAndClearAllSlots();
  PackedFile::makeUserDirectory("Vehicles/");
  PackedFile::makeUserDirectory("Vehicles/" + name);
  loginPlayer(name);
  showLoggedIn(name);
  mVehicleHoloBox->populateVehicles(name);
  post(EvLoginUserChanged, name);
  post(EvLoginNewUserUI, name);
  setLastLogin(name);
  post(EvGoManagerChangeNotify);
  endLoading();
  post(EvSetConsoleMode, "ScenarioMode");
  // In place of a refusal the line may still show.
  say("Logged in as " + name + ".");
  // Said last, so that the line at the bottom still shows it once the
  // screens have changed.
  const std::string& failure = UserRecord::getInstance()->getSaveFailure();
  if (!failure.empty()) say(failure, true);
  return name;
}

void LoginScreenManager::createNewUser() {
  mKeyRefusals.committed();
  const std::string name = mNewUserField->getText();
  if (ConsoleShellHost::current().getGameMode() == GameMode::kInGame) {
    refuse(name, kMatchUnderWayLine);
    return;
  }
  const PlayerNameCheck check = checkPlayerName(name);
  if (!check.kept.empty()) {
    // Shown as it would be kept; a second press takes it as it stands.
    mNewUserField->setText(check.kept);
    refuse(name, check.refusal + " Press New player again to use it.");
    return;
  }
  if (!check.refusal.empty()) {
    refuse(name, check.refusal);
    return;
  }
  if (mUserList->selectItemWithText(name)) {
    say("\"" + name + "\" is a player already: press Log in to play as " + name + ".");
    return;
  }
  mUserList->selectItem(mUserList->addItem(name, name));
  // The parent first: in a fresh preferences directory it is not there yet.
  PackedFile::makeUserDirectory("Vehicles/");
  PackedFile::makeUserDirectory("Vehicles/" + name);
  loginPlayer(name);
  say("Player " + name + " is made: press Log in to play.");
  showLoggedIn(name);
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
      const int selected = mUserList->selectedIndex();
      login(selected >= 0 ? mUserList->itemText(selected) : std::string());
      break;
    }
    case EvKeyPress: {
      const int mode = ConsoleShellHost::current().getGameMode();
      if (event.i == kReturnKey && mode == GameMode::kInConsole && ComponentTree::getInstance()->isModeActive("OptionsQuit")) {
        post(EvLoginButtonClicked);
      }
      break;
    }
    case EvKeyIgnoredUI: {
      // A key the player name field refused as it was typed: said once.
      if (event.sender != mNewUserFieldName) break;
      const std::string line = mKeyRefusals.lineFor(event.i, event.s, kPlayerNameCharacters, kPlayerNameFull);
      // A hint while the player types, not a failure: it stays as he types on.
      if (!line.empty()) refuse(mNewUserField->getText() + event.s, line, false);
      break;
    }
    case EvMajorChange:
      if (event.sender == mNewUserFieldName) mKeyRefusals.committed();
      break;
    case EvExitGame:
      MatchMaker::getInstance()->compileAllSlots();
      break;
    case EvEnterCredits:
      World::getInstance()->selectScenario(kCreditsScenario);
      break;
    default:
      break;
  }
  return false;
}
