/*
 * Tests how scenarios are filed by category, shown in the radio menus, unlocked and marked as
 * completed. The first fixture works on a ScenarioGroup directly, with entries made by hand; the
 * second goes through the screen manager with compiled scenario classes. Both lean on the user
 * records, which hold a player's scenarios, completion marks and unlock values. A test therefore
 * logs a user in before it touches the records, and has the lists built again before it reads
 * them.
 */
#include "ScenarioFixture.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "match/ScenarioChoice.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/NamedValueTable.h"
#include "vm/VMProxy.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LogCapture;

// Has one menu and no game folder: title, level and the required mark are passed to addScenario(),
// so the paths need no files behind them.
class ScenarioGroups : public qvtest::MatchTreeTest {
protected:
  void SetUp() override {
    MatchTreeTest::SetUp();
    battle = add(new RadioMenu(1000.0f, 1000.0f, 30, 10), "BattleRadioMenu");
  }
  // Reads the menu itself, so a group must have written its rows with updateRadioMenu() or
  // refresh() before.
  std::vector<std::string> rows() {
    std::vector<std::string> found;
    for (int index = 0; index < battle->itemCount(); ++index) found.push_back(battle->itemText(index));
    return found;
  }
  RadioMenu* battle = nullptr;
};

// A level row is put before the first entry of its level, and entries keep the order in which they
// were added.
TEST_F(ScenarioGroups, LevelRowsStandWhereTheirFirstEntryStands) {
  ScenarioGroup ordered("BattleRadioMenu");
  ordered.addScenario("Scenarios/a.vmf", "A", 1, true);
  ordered.addScenario("Scenarios/b.vmf", "B", 1, true);
  ordered.addScenario("Scenarios/c.vmf", "C", 2, true);
  ordered.updateRadioMenu();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Level 1", "   A", "   B", "Level 2", "   C"}));
  EXPECT_EQ(battle->itemColor(0), 4);
  EXPECT_EQ(battle->itemColor(1), 13);
  // The key of an entry's row is its path. Index 1 is the first entry, as row 0 is the level row.
  EXPECT_EQ(battle->itemKey(1), "Scenarios/a.vmf");

  // Levels come as 2, 1, 2. They are not sorted and a level row is not repeated, so C stands below
  // B without a row of its own. The second entry with the path of c.vmf adds nothing.
  ScenarioGroup mixed("BattleRadioMenu");
  mixed.addScenario("Scenarios/a.vmf", "A", 2, true);
  mixed.addScenario("Scenarios/b.vmf", "B", 1, true);
  mixed.addScenario("Scenarios/c.vmf", "C", 2, true);
  mixed.addScenario("Scenarios/c.vmf", "C again", 2, true);
  ASSERT_TRUE(users().login("marker"));
  // The completion mark is a record named after the path; refresh() reads it and then writes the
  // rows.
  users().setBoolRecord("ScenarioCompleted-Scenarios/b.vmf", true);
  mixed.refresh();
  // The mark takes the place of the middle one of the three blanks, so the titles stay in line.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Level 2", "   A", "Level 1", std::string(" ") + '\x14' + " B", "   C"}));
  EXPECT_FALSE(mixed.allCompleted());
  // A group without entries counts as completed.
  EXPECT_TRUE(ScenarioGroup("BattleRadioMenu").allCompleted());
}

TEST_F(ScenarioGroups, MarkingCompletedSavesTheUserFileAtOnce) {
  ASSERT_TRUE(users().login("winner"));
  ScenarioGroup group("BattleRadioMenu");
  group.addScenario("Scenarios/a.vmf", "A", 1, true);
  // Paths are compared with their case, so this one finds no entry: the answer is false and no
  // user file is written.
  EXPECT_FALSE(group.markCompleted("scenarios/A.vmf"));
  EXPECT_FALSE(qvtest::fileExists(userFile("winner")));
  EXPECT_TRUE(group.markCompleted("Scenarios/a.vmf"));
  // The test never asks for a save: marking the entry has written the record to the file by
  // itself.
  EXPECT_NE(qvtest::readFile(userFile("winner")).find("ScenarioCompleted-Scenarios/a.vmf 1\n"), std::string::npos);
  EXPECT_TRUE(group.allCompleted());
  ScenarioEntry entry;
  ASSERT_TRUE(group.findScenario("Scenarios/a.vmf", entry));
  EXPECT_TRUE(entry.isCompleted());
  EXPECT_FALSE(entry.isLocked());

  LogCapture log;
  // A completion record is expected to be true. A false one is logged, and the entry stays
  // completed.
  users().setBoolRecord("ScenarioCompleted-Scenarios/a.vmf", false);
  group.loadCompletion();
  EXPECT_TRUE(log.contains("ScenarioGroup::loadCompletion: check failed: completed\n"));
  ASSERT_TRUE(group.findScenario("Scenarios/a.vmf", entry));
  EXPECT_TRUE(entry.isCompleted());
}

TEST_F(ScenarioGroups, AnEmptyCategorySaysSoInARowNobodyCanChoose) {
  ScenarioGroup empty("BattleRadioMenu");
  empty.updateRadioMenu();
  EXPECT_EQ(rows(), std::vector<std::string>{"No scenarios in this category yet."});
  EXPECT_FALSE(battle->isItemEnabled(0));
  // The notice gives way to the real rows once the group has an entry and the menu is written
  // again.
  empty.addScenario("Scenarios/a.vmf", "A", 1, true);
  empty.updateRadioMenu();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Level 1", "   A"}));
}

class ScenarioList : public qvtest::ScenarioTest {
protected:
  // Hands the event straight to the screen, without the queue, so the lists are up to date on the
  // next line. Called after each login whose lists a test wants to see.
  void userChanged() {
    Event changed(EvLoginUserChanged);
    screen().handleEvent(changed);
  }
};

// The lists are built for the player who logs in, from the records a new
// player starts with: every scenario class of the folder, whether
// text/levels.txt names it or not, however many share a category.
TEST_F(ScenarioList, ANewPlayerIsOfferedEveryScenarioOfTheFolder) {
  // All four are compiled before the first login, because a new player's records are filled from
  // what the folder has then.
  const std::string brawl = scenario("s_Brawl", "The Brawl", "Battle1 r");
  const std::string goal = scenario("GoalRush", "Goal Rush", "Sports1 required");
  const std::string cup = scenario("Cup", "The Cup", "Sports2 no");
  const std::string odd = scenario("Odd", "Odd One", "Race2");
  qvtest::writeFile(folder.path() + "/text/levels.txt", "s_Brawl.vmf\n");
  screen().findComponents();
  // Nobody logged in: the built-in list, of which only the Brawl is here.
  EXPECT_EQ(paths("BattleRadioMenu"), std::vector<std::string>{brawl});
  EXPECT_EQ(rows("SportsRadioMenu"), std::vector<std::string>{"No scenarios in this category yet."});

  LogCapture log;
  ASSERT_TRUE(users().login("newcomer"));
  userChanged();
  EXPECT_EQ(paths("SportsRadioMenu"), (std::vector<std::string>{goal, cup}));
  EXPECT_EQ(rows("SportsRadioMenu"), (std::vector<std::string>{"Level 1", "   Goal Rush", "Level 2", "   The Cup"}));
  // One word is no descriptor: listed under Battle, and the log says why.
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{brawl, odd}));
  EXPECT_EQ(rows("RaceRadioMenu"), std::vector<std::string>{"No scenarios in this category yet."});
  EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(" + odd +
                           "): invalid descriptor 'Race2', defaulting to BattleRadioMenu, level 1, required"));
  // A descriptor naming no category is listed nowhere, and said so.
  const std::string lost = scenario("Lost", "Lost", "Foo2 required");
  // A new name is needed: the records of newcomer were made before Lost was compiled.
  ASSERT_TRUE(users().login("latecomer"));
  userChanged();
  EXPECT_FALSE(screen().isListed(lost));
  EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(" + lost +
                           "): descriptor 'Foo2 required' names no category"));
  // A scenario added after a player was made is not among his records.
  const std::string late = scenario("Late", "Late", "Misc1 r");
  // Back to the first player, whose records are older than Late. What he had before is still
  // listed.
  ASSERT_TRUE(users().login("newcomer"));
  userChanged();
  EXPECT_FALSE(screen().isListed(late));
  EXPECT_TRUE(screen().isListed(goal));
}

// Each player sees his own unlocks only, at every change of player.
TEST_F(ScenarioList, UnlocksFollowThePlayerBothWays) {
  const std::string brawl = scenario("s_Brawl", "The Brawl", "Battle1 r");
  // The fourth argument gives the class an auth function, which keeps it off the list until the
  // player has an unlock record.
  const std::string secret = scenario("S_FinalShowdown", "Final Showdown", "Battle2 r", "finale");
  screen().findComponents();
  ASSERT_TRUE(users().login("alice"));
  userChanged();
  EXPECT_EQ(paths("BattleRadioMenu"), std::vector<std::string>{brawl});
  // The grant goes into the records of alice; the event after it builds the list that shows it.
  ASSERT_TRUE(screen().grantNewScenario(secret));
  userChanged();
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{brawl, secret}));
  ASSERT_TRUE(users().login("bob"));
  userChanged();
  EXPECT_EQ(paths("BattleRadioMenu"), std::vector<std::string>{brawl});
  // The menu must follow too: the row of level 2 goes together with its only entry.
  EXPECT_EQ(rows("BattleRadioMenu"), (std::vector<std::string>{"Level 1", "   The Brawl"}));
  // The unlock of alice has outlasted the login of bob.
  ASSERT_TRUE(users().login("alice"));
  userChanged();
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{brawl, secret}));
}

TEST_F(ScenarioList, LevelLinesOrderTheFilingAndTheRestGoInReverse) {
  const std::string a = scenario("A", "A", "Battle1 r");
  const std::string b = scenario("B", "B", "Battle1 r");
  const std::string c = scenario("C", "C", "Battle1 r");
  const std::string d = scenario("D", "D", "Battle1 r");
  ASSERT_TRUE(users().login("lister"));
  // Drops the records a new player starts with, so that his list is just scen1 to scen4, in the
  // order A, B, C, D.
  users().clearRecords();
  int n = 1;
  for (const std::string& path : {a, b, c, d}) users().setStringRecord("scen" + std::to_string(n++), path);
  // Only the first word of a line counts, and its case doesn't: "c.vmf extra words" finds C.vmf.
  // X.vmf matches no record and the empty line is passed over.
  qvtest::writeFile(folder.path() + "/text/levels.txt", "c.vmf extra words\nX.vmf\n\nA.vmf\n");
  screen().findComponents();
  // The lines take C and then A. B and D are left and go in from the back, D before B.
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{c, a, d, b}));
}

// Without a user the names come from a built-in list, filed from its end. Names on it that have no
// file in the folder leave no entry.
TEST_F(ScenarioList, NobodyLoggedInFilesTheBuiltInListBackwards) {
  const std::string brawl = scenario("s_Brawl", "The Brawl", "Battle1 r");
  const std::string sprint = scenario("s_Sprint", "The Sprint", "Battle2 r");
  screen().findComponents();
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{sprint, brawl}));
  EXPECT_EQ(group("BattleRadioMenu").getEntries()[0].getTitle(), "The Sprint");
}

TEST_F(ScenarioList, DescriptorsChooseCategoryLevelAndRequired) {
  screen().findComponents();
  // A descriptor and where it must lead: the group, the level and the required mark.
  struct Case {
    const char* name;
    const char* descriptor;
    const char* group;
    int32_t level;
    bool required;
  };
  // A descriptor is a category with one character for the level, then a word for required. "Race3
  // Required" gives Race, 3 and true; of the words here only "no" gives false. A level that is no
  // digit reads as 0, as in "Battlex". Three words or no descriptor at all fall back to Battle,
  // level 1, required.
  const Case cases[] = {
      {"d1", "Race3 Required", "RaceRadioMenu", 3, true},  {"d2", "Sports2 no", "SportsRadioMenu", 2, false},
      {"d3", "Misc1 x", "MiscRadioMenu", 1, true},         {"d4", "Tutorial7 required", "TutorialRadioMenu", 7, true},
      {"d5", "Battlex required", "BattleRadioMenu", 0, true}, {"d6", "Battle 2 required", "BattleRadioMenu", 1, true},
      {"d7", "", "BattleRadioMenu", 1, true},
  };
  for (const Case& c : cases) {
    const std::string path = scenario(c.name, "T", c.descriptor);
    // Loads a single path directly, so neither a login nor a player's records are needed.
    EXPECT_TRUE(screen().loadScenario(path)) << c.name;
    ScenarioEntry entry;
    ASSERT_TRUE(group(c.group).findScenario(path, entry)) << c.name;
    EXPECT_EQ(entry.getLevel(), c.level) << c.name;
    EXPECT_EQ(entry.isRequired(), c.required) << c.name;
  }
  LogCapture log;
  // The fallback is logged with its reason: here the descriptor has too many words, and in d9 the
  // class has no descriptor function.
  const std::string three = scenario("d8", "", "Battle 2 required");
  screen().loadScenario(three);
  EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(" + three +
                           "): invalid descriptor 'Battle 2 required', defaulting to BattleRadioMenu, level 1, "
                           "required"));
  const std::string none = scenario("d9", "Untitled", "");
  screen().loadScenario(none);
  EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(" + none +
                           "): can't get descriptor, defaulting to BattleRadioMenu, level 1, required"));
  // Race1 and Foo name no group: nothing is filed, yet the answer is true.
  for (const char* odd : {"Race12 required", "Foo2 required"}) {
    // The first letter makes the class names differ: oddR and oddF.
    const std::string path = scenario(std::string("odd") + odd[0], "T", odd);
    EXPECT_TRUE(screen().loadScenario(path));
    // Every group is searched, since the answer true doesn't tell whether the scenario was filed.
    for (const ScenarioGroup& each : screen().getGroups()) {
      ScenarioEntry entry;
      EXPECT_FALSE(each.findScenario(path, entry)) << odd;
    }
  }
  // False means that the file couldn't be loaded, unlike a descriptor that names no group.
  EXPECT_FALSE(screen().loadScenario("Scenarios/missing.vmf"));
  EXPECT_TRUE(log.contains("ScenarioScreenManager::loadScenario(Scenarios/missing.vmf): can't load"));
}

TEST_F(ScenarioList, ProtectedScenariosNeedTheUsersOwnUnlockRecord) {
  screen().findComponents();
  const std::string secret = scenario("Secret", "Secret", "Battle1 r", "key-1");
  const std::string open = scenario("Open", "Open", "Battle1 r");
  // Refused with nobody logged in, and again below for ann, who has no unlock record yet.
  EXPECT_FALSE(screen().loadScenario(secret));

  ASSERT_TRUE(users().login("ann"));
  EXPECT_FALSE(screen().loadScenario(secret));
  // A scenario without an auth function needs no unlock: the grant succeeds but writes no record.
  EXPECT_TRUE(screen().grantNewScenario(open));
  EXPECT_EQ(users().intRecords().count("ScenarioUnlock-" + open), 0u);
  ASSERT_TRUE(screen().grantNewScenario(secret));
  int32_t value = 0;
  ASSERT_TRUE(users().getIntRecord("ScenarioUnlock-" + secret, value));
  int32_t id = 0;
  users().getIntRecord("ID", id);
  // The value is worked out from the user's name, his ID record and the scenario's auth text, so
  // it fits one user and one scenario.
  EXPECT_EQ(value, ScenarioScreenManager::unlockCheckValue("ann", id, "key-1"));
  EXPECT_TRUE(screen().loadScenario(secret));
  // A grant alone files nothing: Open was granted but never loaded, and isn't in the list.
  EXPECT_EQ(paths("BattleRadioMenu"), std::vector<std::string>{secret});

  // The same record in another user's file opens nothing for that user.
  ASSERT_TRUE(users().login("bea"));
  // Both the unlock value and the ID are copied from ann, so only the name differs. That is enough
  // to make the value wrong for bea.
  users().setIntRecord("ScenarioUnlock-" + secret, value);
  users().setIntRecord("ID", id);
  EXPECT_FALSE(screen().loadScenario(secret));

  LogCapture log;
  ASSERT_TRUE(users().login("cid"));
  // Takes away the ID record as well, which the unlock value is made from. The grant is refused
  // and the user is logged as obsolete.
  users().clearRecords();
  EXPECT_FALSE(screen().grantNewScenario(secret));
  EXPECT_TRUE(log.contains("ScenarioScreenManager::grantNewScenario(" + secret + "): obsolete user cid"));
  users().logout();
  EXPECT_FALSE(screen().grantNewScenario(secret));
}

TEST_F(ScenarioList, AllowedBaseClassesAuthorizeTheirFamilies) {
  // Base is compiled before Derived, which extends it, and User comes last. User has a field of
  // each class, so its virtual machine knows all three.
  folder.compile("Include/Base.ice", "class Base\nend class\n");
  folder.compile("Include/Derived.ice", "class Derived extends Base\nend class\n");
  folder.compile("Include/Other.ice", "class Other\nend class\n");
  folder.compile("Scenarios/User.ice", "class User\n  b as Base\n  d as Derived\n  o as Other\nend class\n");
  RCPtr<VMProxy> proxy(new VMProxy("Scenarios/User.vmf"));
  ASSERT_TRUE(proxy->isLoaded());
  VirtualMachine* vm = proxy->getVM();
  // Called for its effect alone: the screen manager is there before the current choice is taken.
  screen();
  ScenarioChoice& s = ScenarioChoice::current();
  // Without a list of allowed classes, Other is authorized.
  EXPECT_TRUE(s.isComponentAuthorized("Other", vm));
  // Allowing Base lets in Base and what derives from it. Other is outside that family, and Nowhere
  // is a class the machine doesn't know.
  s.setAllowedComponents("Base");
  EXPECT_TRUE(s.isComponentAuthorized("Derived", vm));
  EXPECT_TRUE(s.isComponentAuthorized("Base", vm));
  EXPECT_FALSE(s.isComponentAuthorized("Other", vm));
  EXPECT_FALSE(s.isComponentAuthorized("Nowhere", vm));
  // An exclusion wins over the allowed family. It doesn't reach upwards: Base stays authorized
  // when Derived is excluded.
  s.setExcludedComponents("Derived");
  EXPECT_FALSE(s.isComponentAuthorized("Derived", vm));
  EXPECT_TRUE(s.isComponentAuthorized("Base", vm));
  // The flag overrides both lists, even for a class that doesn't exist.
  namedFlags().set("authorizeAll", true);
  EXPECT_TRUE(s.isComponentAuthorized("Derived", vm));
  EXPECT_TRUE(s.isComponentAuthorized("Nowhere", vm));
  // The flag isn't part of the fixture, so the test puts it back itself for those that follow.
  namedFlags().set("authorizeAll", false);
}

// The reply comes even with nobody logged in and no scenario in the folder. The command works but
// is left out of the listed ones.
TEST_F(ScenarioList, UnlockAllRepliesAndIsNotInHelp) {
  EXPECT_EQ(ConsoleCommand::execute("unlockall", {"unlockall"}), "All scenarios unlocked.");
  EXPECT_EQ(ConsoleCommand::listShownCommands().find("unlockall"), std::string::npos);
}

}  // namespace
