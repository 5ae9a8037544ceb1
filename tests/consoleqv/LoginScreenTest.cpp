/*
 * Runs the login screen manager against a small component tree, a fake match host and a hook that
 * supplies the game mode. Tests hand events straight to the manager and read what it posts from
 * the queue, while calls to the match host are recorded in order. The first event, or the first
 * login command, binds the manager to the user list, the vehicle box and the edit field, so most
 * tests send a key press before touching them. The manager, the tree and the hooks are shared by
 * the process and are put back after each test.
 */
#include "FakeMatchHost.h"
#include "HoloFixture.h"

#include "consoleqv/ConsoleShellHooks.h"
#include "consoleqv/LoginScreenManager.h"
#include "consoleqv/VehicleHoloBox.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The login screen's components in a tree of their own, the users "ada"
// and "bob" known, LOGNAME unset unless a test sets it.
struct LoginScreenTest : qvtest::HoloTest {
  void SetUp() override {
    HoloTest::SetUp();
    // The value is copied before unsetenv, which may invalidate the pointer, and the flag tells an
    // unset variable from an empty one.
    const char* logname = std::getenv("LOGNAME");
    mSavedLogname = logname ? logname : "";
    mHadLogname = logname != nullptr;
    ::unsetenv("LOGNAME");
    // A fresh tree, built before the manager first looks for its components, so that it finds
    // exactly the ones added here.
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("OptionsQuit");
    users = add(mode, new DropdownList(2000.0f, 400.0f, 300.0f, 300.0f, 20, 10), "UserList");
    vehicles = add(mode, new VehicleHoloBox, "vehicleHB");
    field = add(mode, new EditField(2000.0f, 300.0f, 20, "", true), "NewUserEditField");
    match.users = {"ada", "bob"};
    ConsoleShellHooks hooks;
    // The hook reads the member at each call, so a test can switch the mode halfway through.
    hooks.gameMode = [this] { return gameMode; };
    mSavedHooks = ConsoleShellHooks::install(hooks);
  }
  void TearDown() override {
    // The manager goes before the tree that holds the components it has bound.
    LoginScreenManager::destroyInstance();
    ConsoleShellHooks::install(mSavedHooks);
    ComponentTree::resetInstance();
    if (mHadLogname) ::setenv("LOGNAME", mSavedLogname.c_str(), 1);
    HoloTest::TearDown();
  }
  // Hands the component to the mode through a counted pointer and returns the plain one for the
  // test, which stays usable while the tree holds the component.
  template <class T>
  T* add(RegionMode& mode, T* component, const std::string& name) {
    component->setName(name);
    component->setAlpha(1.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(component));
    return component;
  }
  LoginScreenManager& screen() { return *LoginScreenManager::getInstance(); }
  void handle(Event event) { screen().handleEvent(event); }
  // Empties the queue, so a second call reports only what was posted in between.
  std::vector<std::string> posted() {
    std::vector<std::string> names;
    for (const Event& event : queuedEvents()) names.push_back(eventTypeName(event.type));
    return names;
  }
  // The path is relative to the preferences directory; a missing entry and a plain file both
  // answer false.
  static bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat((std::string(vesk_getprefsdir()) + "/" + path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  qvtest::FakeMatchHost match;
  ComponentTree* tree = nullptr;
  DropdownList* users = nullptr;
  VehicleHoloBox* vehicles = nullptr;
  EditField* field = nullptr;
  int gameMode = 1;
  ConsoleShellHooks mSavedHooks;
  std::string mSavedLogname;
  bool mHadLogname = false;
};

TEST_F(LoginScreenTest, FirstEventFillsTheListAndSubmitsNoLognameWhenUnset) {
  handle(Event(EvKeyPress));
  EXPECT_TRUE(screen().componentsFound());
  EXPECT_EQ(users->itemCount(), 2);
  EXPECT_TRUE(users->isHidden());
  const std::vector<std::string> events = posted();
  EXPECT_EQ(std::count(events.begin(), events.end(), "LoginNewUserCreated"), 0);
}

TEST_F(LoginScreenTest, LognameSelectsAKnownUserAfterTheLastLogin) {
  // The stored last login and LOGNAME disagree on purpose: the name from LOGNAME must win in the
  // end.
  util::RegistryMap::lookup(LoginScreenManager::kLastLoginKey).setCString("ada");
  ::setenv("LOGNAME", "bob", 1);
  handle(Event(EvKeyPress));
  EXPECT_EQ(field->getText(), "bob");
  queuedEvents();  // DoSelectItem "ada", then LoginNewUserCreated through the tree to nobody
  // The creation event is delivered by hand here. Since bob is already listed, he is only
  // selected: the list stays at two and no login is made.
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(users->selectedText(), "bob");
  EXPECT_EQ(users->itemCount(), 2);
  EXPECT_TRUE(match.calls.empty());
}

TEST_F(LoginScreenTest, AnUnknownLognameIsCreatedAsAnIdentifier) {
  ::setenv("LOGNAME", "2 fast!", 1);
  handle(Event(EvKeyPress));
  handle(Event(EvLoginNewUserCreated));
  // "2 fast!" becomes "My2_fast": "My" goes in front of the leading digit, the space turns into an
  // underscore and the exclamation mark is dropped.
  EXPECT_EQ(users->selectedText(), "My2_fast");
  // A new user is logged in at once, without the slot compilation of a button login, and
  // LoginUserChanged is not posted.
  EXPECT_EQ(match.calls, (std::vector<std::string>{"login My2_fast"}));
  EXPECT_TRUE(isFolder("Vehicles/My2_fast"));
  const std::vector<std::string> events = posted();
  EXPECT_NE(std::find(events.begin(), events.end(), "LoginNewUserCreatedUI"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "LoginUserChanged"), events.end());
}

TEST_F(LoginScreenTest, ALoginRunsInItsOrder) {
  handle(Event(EvKeyPress));
  // Drops what the first event posted, so that the order checked below belongs to the login alone.
  queuedEvents();
  users->selectItemWithText("bob");
  handle(Event(EvLoginButtonClicked));
  // The slots are compiled and cleared while loading is on, and before the match host is told of
  // the new user.
  EXPECT_EQ(match.calls, (std::vector<std::string>{"compileAndClearAllSlots while loading", "login bob"}));
  EXPECT_EQ(match.user, "bob");
  EXPECT_TRUE(isFolder("Vehicles/bob"));
  EXPECT_EQ(vehicles->getRows().getName(0), "Chassis");
  std::vector<std::string> events = posted();
  // Keeps just the five events whose relative order matters; others may be posted among them
  // without failing the test.
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const std::string& name) {
                                return name != "LoginUserChanged" && name != "LoginNewUserUI" &&
                                       name != "GoManagerChangeNotify" && name != "ConsoleFinishLoadingUI" &&
                                       name != "SetConsoleMode";
                              }),
               events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"LoginUserChanged", "LoginNewUserUI", "GoManagerChangeNotify",
                                              "ConsoleFinishLoadingUI", "SetConsoleMode"}));
  EXPECT_EQ(util::RegistryMap::lookup(LoginScreenManager::kLastLoginKey).getString(), "bob");
}

TEST_F(LoginScreenTest, ReturnLogsInOnlyOnTheLoginScreenInConsoleMode) {
  handle(Event(EvKeyPress));
  queuedEvents();
  // Return counts only while this mode is active. Switching modes posts events of its own, which
  // are drained before the key is sent.
  tree->setActiveMode("OptionsQuit");
  queuedEvents();
  handle(Event(EvKeyPress, "", "", 0, 0, 0, 13));
  EXPECT_EQ(queuedEvents().size(), 1u);
  // The same key on the same screen posts nothing once the game mode is no longer 1.
  gameMode = 2;
  handle(Event(EvKeyPress, "", "", 0, 0, 0, 13));
  EXPECT_TRUE(queuedEvents().empty());
  // Leaving the game compiles the slots but, unlike a login, does not clear them.
  handle(Event(EvExitGame));
  EXPECT_EQ(match.calls, (std::vector<std::string>{"compileAllSlots"}));
}

TEST_F(LoginScreenTest, TheCommandReducesTheNameAndBindsFirst) {
  // The first word is the command itself, so one name is expected; a result of 0 from find means
  // that the reply starts with the usage text.
  EXPECT_EQ(ConsoleCommand::execute("login", {"login"}).find("Login [username]"), 0u);
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "a", "b"}).find("Login [username]"), 0u);
  EXPECT_TRUE(match.calls.empty());
  // Before any event: the components are bound first.
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "../x"}), "Logged in as user x.\n");
  EXPECT_EQ(match.user, "x");
  EXPECT_TRUE(screen().componentsFound());
  match.calls.clear();
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "..."}), "LoginScreenManager::login(): no user name given.\n");
  EXPECT_TRUE(match.calls.empty());
  // No selected row is no name either.
  users->clear();
  handle(Event(EvLoginButtonClicked));
  EXPECT_TRUE(match.calls.empty());
  // The command takes its name from its argument, so it works although the list was just emptied.
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "bob"}), "Logged in as user bob.\n");
}

}  // namespace

TEST_F(LoginScreenTest, EnterCreditsSelectsTheCreditsScenario) {
  // The world names the scenario it selects to its host before it loads the
  // arena; the game ships no credits scenario, so the load is refused.
  struct NamingHost : WorldHost {
    void spawnEffect(const std::string&, ObjectID, const math::Position&) override {}
    void setMatchScenarioName(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
  } host;
  // The host lives on this function's stack, so the saved one must be installed again before the
  // function returns.
  WorldHost* saved = WorldHost::install(&host);
  {
    // The recorder and the log capture cover both the refused load and the freeing of the world,
    // and end with this block.
    qvtest::AssertRecorder asserts;
    qvtest::LogCapture log;
    handle(Event(EvEnterCredits));
    World::Free();  // the arena it made goes with the test
  }
  WorldHost::install(saved);
  EXPECT_EQ(host.names, std::vector<std::string>{"scenarios/credits/s_testingground3.vmf"});
  EXPECT_TRUE(match.calls.empty());
}
