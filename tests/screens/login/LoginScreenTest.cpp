#include "HoloFixture.h"
#include "ScreenMatch.h"

#include "FakeShellHost.h"
#include "construction/VehicleHoloBox.h"
#include "screens/login/LoginScreenManager.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "match/VehicleSlot.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "wiring/MatchFacts.h"
#include "world/World.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The login screen's components in a tree of their own, the users "ada"
// and "bob" known, LOGNAME unset unless a test sets it.
struct LoginScreenTest : qvtest::HoloTest {
  void SetUp() override {
    HoloTest::SetUp();
    const char* logname = std::getenv("LOGNAME");
    mSavedLogname = logname ? logname : "";
    mHadLogname = logname != nullptr;
    ::unsetenv("LOGNAME");
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("OptionsQuit");
    users = add(mode, new DropdownList(2000.0f, 400.0f, 300.0f, 300.0f, 20, 10), "UserList");
    vehicles = add(mode, new VehicleHoloBox, "vehicleHB");
    field = add(mode, new EditField(2000.0f, 300.0f, 20, "", true), "NewUserEditField");
    // The slot (1, 1) holds a vehicle; with its wiring (wired()) the test's
    // game folder can compile it.
    qvtest::ScreenMatch::writeCompiler(gameFiles);
    add(mode, new VehicleSlot(1, 1), "P_Slot_1_1");
    ASSERT_TRUE(match.maker().initSlotsFromString("P 1U+"));
    MatchSlot* slot = match.maker().findSlot(1, 1);
    slot->loaded = true;
    slot->vmfPath = "Vehicles/ada/Racer.vmf";
    slot->getWiringState().resetVehicle("HoverS", "Racer", "");
    for (const char* known : {"ada", "bob"}) ASSERT_TRUE(match.users().login(known));
    match.users().logout();
    shell.onGameMode = [this] { return gameMode; };
  }
  void TearDown() override {
    LoginScreenManager::destroyInstance();
    shell.onGameMode = nullptr;
    ComponentTree::resetInstance();
    if (mHadLogname) ::setenv("LOGNAME", mSavedLogname.c_str(), 1);
    HoloTest::TearDown();
  }
  template <class T>
  T* add(RegionMode& mode, T* component, const std::string& name) {
    component->setName(name);
    component->setAlpha(1.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(component));
    return component;
  }
  LoginScreenManager& screen() { return *LoginScreenManager::getInstance(); }
  void handle(Event event) { screen().handleEvent(event); }
  std::vector<std::string> posted() {
    std::vector<std::string> names;
    for (const Event& event : queuedEvents()) names.push_back(eventTypeName(event.type));
    return names;
  }
  // The slot's vehicle has its wiring, and is compiled with the slots.
  void wired() { match.maker().findSlot(1, 1)->hasWiring = true; }
  // Whether the slot's vehicle was compiled into the player's folder of the
  // game folder.
  bool compiledFor(const std::string& player) const {
    return qvtest::fileExists(gameFiles.path() + "/Vehicles/" + player + "/Racer.vmf");
  }
  static bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat((std::string(vesk_getprefsdir()) + "/" + path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  // Who is logged in; empty for nobody.
  std::string user() const { return match.users().getCurrentUserName(); }

  qvtest::ScreenMatch match;
  ComponentTree* tree = nullptr;
  DropdownList* users = nullptr;
  VehicleHoloBox* vehicles = nullptr;
  EditField* field = nullptr;
  int gameMode = 1;
  qvtest::FakeShellHost shell;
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
  util::RegistryMap::lookup(LoginScreenManager::kLastLoginKey).setCString("ada");
  ::setenv("LOGNAME", "bob", 1);
  handle(Event(EvKeyPress));
  EXPECT_EQ(field->getText(), "bob");
  queuedEvents();  // DoSelectItem "ada", then LoginNewUserCreated through the tree to nobody
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(users->selectedText(), "bob");
  EXPECT_EQ(users->itemCount(), 2);
  EXPECT_EQ(user(), "");
}

TEST_F(LoginScreenTest, AnUnknownLognameIsCreatedAndLoggedIn) {
  ::setenv("LOGNAME", "Fast_2", 1);
  handle(Event(EvKeyPress));
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(users->selectedText(), "Fast_2");
  EXPECT_EQ(user(), "Fast_2");
  EXPECT_TRUE(isFolder("Vehicles/Fast_2"));
  const std::vector<std::string> events = posted();
  EXPECT_NE(std::find(events.begin(), events.end(), "LoginNewUserCreatedUI"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "LoginUserChanged"), events.end());
}

// What the console line says, of the events queued since the last look.
std::vector<std::string> consoleLines(const std::vector<Event>& events) {
  std::vector<std::string> lines;
  for (const Event& event : events) {
    if (event.type == EvDoDisplayConsoleString) lines.push_back(event.s);
  }
  return lines;
}

TEST_F(LoginScreenTest, ARefusedNameSaysWhyAndNothingIsMade) {
  handle(Event(EvKeyPress));
  queuedEvents();
  struct Case {
    std::string typed;
    std::string said;
  };
  const Case cases[] = {
      {"", "Type a name for the new player first.\n"},
      {"   ", "Type a name for the new player first.\n"},
      {"../../etc", "A player name can hold only letters A to Z, digits, spaces and _.\n"},
      {std::string(200, 'a'), "A player name can be at most 32 characters long.\n"},
      {std::string(33, 'a'), "A player name can be at most 32 characters long.\n"},
      {"J\xc3\xbcrgen\xe2\x82\xac", "A player name can hold only letters A to Z, digits, spaces and _.\n"},
  };
  for (const Case& c : cases) {
    field->setText(c.typed);
    handle(Event(EvLoginNewUserCreated));
    EXPECT_EQ(consoleLines(queuedEvents()), std::vector<std::string>{c.said}) << c.typed;
    EXPECT_EQ(field->getText(), c.typed) << "the field keeps what was typed";
  }
  EXPECT_EQ(user(), "");
  EXPECT_EQ(users->itemCount(), 2);
  EXPECT_FALSE(isFolder("Vehicles/etc"));
  EXPECT_FALSE(isFolder("Vehicles/" + std::string(200, 'a')));
  EXPECT_FALSE(isFolder("Vehicles/Jrgen"));
  // 32 characters are kept.
  field->setText(std::string(32, 'a'));
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(user(), std::string(32, 'a'));
}

TEST_F(LoginScreenTest, ANameTheGameWouldChangeIsShownAsKeptBeforeItIsUsed) {
  handle(Event(EvKeyPress));
  queuedEvents();
  for (const auto& [typed, kept] : {std::pair<std::string, std::string>{"2 fast", "My2_fast"}, {"if", "if1"}}) {
    field->setText(typed);
    handle(Event(EvLoginNewUserCreated));
    EXPECT_EQ(consoleLines(queuedEvents()),
              std::vector<std::string>{"That name would be kept as \"" + kept +
                                       "\". Press New player again to use it.\n"});
    EXPECT_EQ(field->getText(), kept);
    EXPECT_EQ(user(), "");
    EXPECT_FALSE(isFolder("Vehicles/" + kept));
  }
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(user(), "if1");
}

TEST_F(LoginScreenTest, AKnownNameAndARefusedKeySayWhatToDo) {
  handle(Event(EvKeyPress));
  queuedEvents();
  field->setText("bob");
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(consoleLines(queuedEvents()),
            std::vector<std::string>{"\"bob\" is a player already: press Log in to play as bob.\n"});
  EXPECT_EQ(users->selectedText(), "bob");
  // The field itself refuses, as they are typed, an accented letter and a
  // character past the limit.
  field->setText(std::string(30, 'a'));
  field->takeFocus();
  field->getPeer().setCursor(0, 30);
  for (const char* typed : {"\xe9", "b", "c", "d"}) {
    Event typedKey(EvKeyPress);
    typedKey.i = static_cast<unsigned char>(typed[0]);
    typedKey.s = typed;
    field->handleComponentEvent(typedKey);
  }
  EXPECT_EQ(field->getText(), std::string(30, 'a') + "bc");
  field->loseFocus();
  queuedEvents();
  // The field refused a character it cannot hold: said once while the
  // player types on, again after the name is committed; a full field says so.
  const Event accented(EvKeyIgnoredUI, "NewUserEditField", "", 0, 0, 0, EditComponent::kRefusedCharacter, 0.0f, "\xfc");
  const Event full(EvKeyIgnoredUI, "NewUserEditField", "", 0, 0, 0, EditComponent::kTextFull, 0.0f, "a");
  const std::string kCharacters =
      "A player name can hold only letters A to Z, digits, spaces and _.\n";
  const std::string kFull = "A player name can be at most 32 characters long.\n";
  handle(accented);
  handle(accented);
  EXPECT_EQ(consoleLines(queuedEvents()), std::vector<std::string>{kCharacters});
  handle(full);
  handle(full);
  handle(accented);
  EXPECT_EQ(consoleLines(queuedEvents()), (std::vector<std::string>{kFull, kCharacters}));
  handle(Event(EvMajorChange, "NewUserEditField", "", 0, 0, 0, 1, 0.0f, "bob"));
  handle(accented);
  EXPECT_EQ(consoleLines(queuedEvents()), std::vector<std::string>{kCharacters});
  // Up and Down refused in the field, or a refusal of another field, say nothing.
  handle(Event(EvKeyIgnoredUI, "NewUserEditField"));
  handle(Event(EvKeyIgnoredUI, "VehicleName", "", 0, 0, 0, 0, 0.0f, "\xfc"));
  EXPECT_TRUE(consoleLines(queuedEvents()).empty());
  EXPECT_EQ(user(), "");
}

TEST_F(LoginScreenTest, ALoginRunsInItsOrder) {
  handle(Event(EvKeyPress));
  queuedEvents();
  // Who filled the slot plays so far (a player of this test alone: the
  // game-file index keeps the classes compiled into the player's folder).
  ASSERT_TRUE(match.users().login("adaLogs"));
  wired();
  users->selectItemWithText("bob");
  handle(Event(EvLoginButtonClicked));
  // The slots were compiled, for the player before, and cleared.
  EXPECT_TRUE(compiledFor("adaLogs"));
  EXPECT_FALSE(compiledFor("bob"));
  EXPECT_TRUE(match.maker().isSlotEmpty(1, 1));
  EXPECT_EQ(user(), "bob");
  EXPECT_TRUE(isFolder("Vehicles/bob"));
  EXPECT_EQ(vehicles->getRows().getName(0), "Chassis");
  std::vector<std::string> events = posted();
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const std::string& name) {
                                return name != "VehicleCompiled" && name != "LoginUserChanged" &&
                                       name != "LoginNewUserUI" && name != "GoManagerChangeNotify" &&
                                       name != "ConsoleFinishLoadingUI" && name != "SetConsoleMode";
                              }),
               events.end());
  // The compile came while loading, before the login.
  EXPECT_EQ(events, (std::vector<std::string>{"VehicleCompiled", "LoginUserChanged", "LoginNewUserUI",
                                              "GoManagerChangeNotify", "ConsoleFinishLoadingUI", "SetConsoleMode"}));
  EXPECT_EQ(util::RegistryMap::lookup(LoginScreenManager::kLastLoginKey).getString(), "bob");
}

// The records of the player could not be written: the line at the bottom
// says so last, after the screens have changed, and the login screen names
// who plays.
TEST_F(LoginScreenTest, AFailedSaveOfThePlayersRecordsIsTheLastWordOfTheLogin) {
  Label* playing = add(*tree->regionWithName("Console")->getOrCreateMode("OptionsQuit"),
                       new Label("", 5, Color(0, 255, 0)), LoginScreenManager::kLoggedInLabelName);
  handle(Event(EvKeyPress));
  queuedEvents();
  // bob plays, and his file cannot be replaced (a folder is in its way,
  // which stops root as well).
  ASSERT_TRUE(match.users().login("bob"));
  const std::string file = UserRecord::fullPath(match.users().getCurrentUserFileName());
  ASSERT_EQ(::remove(file.c_str()), 0);
  ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((file + "/kept").c_str(), 0755), 0);
  users->selectItemWithText("bob");
  handle(Event(EvLoginButtonClicked));
  const std::string failure = match.users().getSaveFailure();
  ASSERT_FALSE(failure.empty());
  const std::vector<std::string> lines = consoleLines(queuedEvents());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), failure + "\n");
  EXPECT_EQ(playing->getText(), "Playing as bob.");
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "bob"}), "Logged in as user bob. " + failure + "\n");
}

TEST_F(LoginScreenTest, ReturnLogsInOnlyOnTheLoginScreenInConsoleMode) {
  handle(Event(EvKeyPress));
  queuedEvents();
  tree->setActiveMode("OptionsQuit");
  queuedEvents();
  handle(Event(EvKeyPress, "", "", 0, 0, 0, 13));
  EXPECT_EQ(queuedEvents().size(), 1u);
  gameMode = 2;
  handle(Event(EvKeyPress, "", "", 0, 0, 0, 13));
  EXPECT_TRUE(queuedEvents().empty());
  EXPECT_EQ(user(), "");
  // Leaving the game compiles the slots of who plays, and keeps them.
  ASSERT_TRUE(match.users().login("adaExits"));
  wired();
  handle(Event(EvExitGame));
  EXPECT_TRUE(compiledFor("adaExits"));
  EXPECT_FALSE(match.maker().isSlotEmpty(1, 1));
}

TEST_F(LoginScreenTest, TheCommandRefusesANameAsTheScreenDoesAndBindsFirst) {
  EXPECT_EQ(ConsoleCommand::execute("login", {"login"}).find("Login [username]"), 0u);
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "a", "b"}).find("Login [username]"), 0u);
  EXPECT_EQ(user(), "");
  // Before any event: the components are bound first.
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "../x"}),
            "A player name can hold only letters A to Z, digits, spaces and _.\n");
  EXPECT_TRUE(screen().componentsFound());
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "x y"}), "That name would be kept as \"x_y\".\n");
  EXPECT_EQ(user(), "");
  EXPECT_FALSE(isFolder("Vehicles/x"));
  // No selected row is no name either, and the console line says so.
  users->clear();
  queuedEvents();
  handle(Event(EvLoginButtonClicked));
  EXPECT_EQ(user(), "");
  EXPECT_EQ(consoleLines(queuedEvents()),
            std::vector<std::string>{"No player is chosen yet: type a name and press New player.\n"});
  EXPECT_EQ(ConsoleCommand::execute("login", {"login", "bob"}), "Logged in as user bob.\n");
}

}  // namespace

TEST_F(LoginScreenTest, EnterCreditsSelectsTheCreditsScenario) {
  // The world names the scenario it selects to match setup before it loads
  // the arena; the game ships no credits scenario, so the load is refused.
  struct NamingHost : MatchFacts {
    void setScenarioPath(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
  } host;
  MatchFacts* saved = MatchFacts::install(&host);
  {
    qvtest::AssertRecorder asserts;
    qvtest::LogCapture log;
    handle(Event(EvEnterCredits));
    World::Free();  // the arena it made goes with the test
  }
  MatchFacts::install(saved);
  EXPECT_EQ(host.names, std::vector<std::string>{"scenarios/credits/s_testingground3.vmf"});
  EXPECT_EQ(user(), "");
}

// A player made or logged in says so on the console line, in place of a
// refusal the line may still show; while the console is over a match no
// player is made or changed.
TEST_F(LoginScreenTest, ASuccessSaysItselfAndAMatchUnderWayKeepsThePlayer) {
  handle(Event(EvKeyPress));
  queuedEvents();
  field->setText("carl!");
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(consoleLines(queuedEvents()),
            std::vector<std::string>{"A player name can hold only letters A to Z, digits, spaces and _.\n"});
  field->setText("carl");
  handle(Event(EvLoginNewUserCreated));
  EXPECT_EQ(consoleLines(queuedEvents()), std::vector<std::string>{"Player carl is made: press Log in to play.\n"});
  users->selectItemWithText("bob");
  handle(Event(EvLoginButtonClicked));
  EXPECT_EQ(consoleLines(queuedEvents()), std::vector<std::string>{"Logged in as bob.\n"});

  gameMode = 0;
  field->setText("dan");
  handle(Event(EvLoginNewUserCreated));
  users->selectItemWithText("ada");
  handle(Event(EvLoginButtonClicked));
  const std::string refused = std::string(LoginScreenManager::kMatchUnderWayLine) + "\n";
  EXPECT_EQ(consoleLines(queuedEvents()), (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(user(), "bob");
  EXPECT_FALSE(isFolder("Vehicles/dan"));
}
