/*
 * Drives the store of player records through logins, typed sets and gets, saves and reloads, and
 * compares what is in memory, on disk and in the log. A typical test writes a user file as plain
 * text, logs in under its name so that it is parsed, and then reads the int, float, bool and
 * string maps. Those records belong to the current user, so tests that run several files log out
 * between them. Saves that must fail run in a child process, where a size limit or a dropped right
 * cannot spill over into later tests.
 */
#include "MatchSetupFixture.h"
#include "ScriptFolder.h"
#include "assets/AssetTree.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "event/EventTypes.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::LogCapture;
using qvtest::MatchSetupTest;

class UserRecords : public MatchSetupTest {};

// The sections follow in the order int, float, bool, string, with a count line before the records
// of a section. So "1\nlevel 4\n0\n0\n0\n" is one int record, level = 4, and three empty sections.
std::string header(const std::string& sections) { return "UserRecord\n" + sections; }

// A visitor that notes the names it was given.
class NameList : public UserRecord::Functor<int32_t> {
public:
  // The value arrives by reference and is left alone. Names are appended as they come, so the list
  // also shows the order of the visit.
  void operator()(std::string name, int32_t&) override { names.push_back(name); }
  std::vector<std::string> names;
};

// The second set finds the record "Gamma" under another spelling and replaces its value, while the
// key keeps the spelling it was created with.
TEST_F(UserRecords, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(users().login("tess"));
  EXPECT_TRUE(users().setIntRecord("Gamma", 1));
  EXPECT_TRUE(users().setIntRecord("gamma", 2));
  int32_t value = 0;
  EXPECT_TRUE(users().getIntRecord("GAMMA", value));
  EXPECT_EQ(value, 2);
  // Stops the test when the record is missing, because the next line dereferences what find()
  // returns.
  ASSERT_EQ(users().intRecords().count("Gamma"), 1u);
  EXPECT_EQ(users().intRecords().find("gamma")->first, "Gamma");
}

TEST_F(UserRecords, NobodyLoggedInSetsAndGetsNothing) {
  // The 7 is a marker: a get that fails has to leave the caller's variable as it was.
  int32_t value = 7;
  EXPECT_FALSE(users().setIntRecord("a", 1));
  EXPECT_FALSE(users().getIntRecord("a", value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(users().saveCurrentUser());
  // With no user the name is empty, so this is the path a careless save would create.
  EXPECT_FALSE(qvtest::fileExists(userFile("")));
}

TEST_F(UserRecords, ListedUsersAreFoundAndLoggedInUnderTheirListedSpelling) {
  writeUserFile("alice", header("1\nlevel 4\n0\n0\n0\n"));
  writeUserFile("busr", header("0\n0\n0\n0\n"));
  ASSERT_EQ(users().getUserNames(), (std::vector<std::string>{"alice", "busr"}));
  // The match ignores case, but the listed spelling becomes the current name. File paths are built
  // from that name, so "ALICE" must not lead to a second file beside alice.usr.
  ASSERT_TRUE(users().login("ALICE"));
  EXPECT_EQ(users().getCurrentUserName(), "alice");
  int32_t level = 0;
  EXPECT_TRUE(users().getIntRecord("level", level));
  EXPECT_EQ(level, 4);
  // Two users are listed, so the valid indexes are 0 and 1; -1 and 2 lie just outside. A refused
  // selection leaves alice logged in.
  EXPECT_FALSE(users().selectUser(-1));
  EXPECT_FALSE(users().selectUser(2));
  EXPECT_EQ(users().getCurrentUserName(), "alice");
}

TEST_F(UserRecords, FindUsersSkipsNamesThatAreNoUserAndTheKeptCopies) {
  writeUserFile("bob smith", header("0\n0\n0\n0\n"));
  writeUserFile("carol", header("0\n0\n0\n0\n"));
  // A copy of a damaged file is named carol.usr.bad. It must neither add a user nor make carol
  // appear twice.
  ASSERT_TRUE(qvtest::writeFile(userFile("carol") + ".bad", "x"));
  LogCapture log;
  EXPECT_EQ(users().getUserNames(), std::vector<std::string>{"carol"});
  EXPECT_TRUE(log.contains("Users/bob smith.usr is not a user's file; skipped."));
}

TEST_F(UserRecords, NamesThatWouldLeaveTheFolderAreRefusedBeforeAnythingHappens) {
  // Someone has to be logged in first, so that a refusal can be seen to leave the current user in
  // place.
  ASSERT_TRUE(users().login("keeper"));
  // Path parts, a lone dot, the empty name, a space, a leading digit, the word "end" and 33
  // characters, one more than the longest name accepted below.
  const std::vector<std::string> refused = {"../x", "a/b", ".", "", "bob smith", "7up", "end", std::string(33, 'a')};
  for (const std::string& name : refused) {
    LogCapture log;
    EXPECT_FALSE(users().login(name)) << name;
    EXPECT_TRUE(log.contains("UserRecord::login(" + name + "): not a valid user name, nobody was logged in.\n"))
        << name;
    EXPECT_EQ(users().getCurrentUserName(), "keeper");
  }
  EXPECT_EQ(users().getUserNames(), std::vector<std::string>{"keeper"});
  // The refusals wrote nothing, not even the logged-in user's file.
  EXPECT_FALSE(qvtest::fileExists(userFile("keeper")));
  // 32 characters is the longest name that passes. This login comes last because it takes the
  // place of keeper.
  EXPECT_TRUE(users().login(std::string(32, 'a')));
}

// The game's scenario folder for the upgrade: two scenarios and the final one.
class NewUsers : public UserRecords {
protected:
  // The links give the scenarios names without content. They are listed out of order and with an
  // upper-case S in one of them, so the tests can see that the result is sorted and that the final
  // scenario is left out.
  void SetUp() override {
    UserRecords::SetUp();
    for (const char* name : {"s_Sprint", "S_FinalShowdown", "s_Brawl"}) {
      folder.link(std::string("Scenarios/") + name + ".vmf", "/dev/null");
    }
    AssetTree::getInstance()->setProgramDirectory(".");
  }
  // As a member it is built before SetUp() runs, which puts links into it, and it lasts until
  // after TearDown().
  qvtest::ScriptFolder folder;
};

TEST_F(NewUsers, StartWithTheScenariosChassisAndCompletionsOnlyInMemory) {
  ASSERT_TRUE(users().login("newbie"));
  const UserRecord::RecordMap<std::string> strings = users().stringRecords();
  // Two scenarios and nine chassis make 11; S_FinalShowdown gets no record.
  ASSERT_EQ(strings.size(), 11u);
  EXPECT_EQ(strings.at("scen1"), "Scenarios/s_Brawl.vmf");
  EXPECT_EQ(strings.at("scen2"), "Scenarios/s_Sprint.vmf");
  const char* const chassis[] = {"HoverS", "HoverM", "HoverL", "WheelS", "WheelM",
                                 "WheelL", "TreadS", "TreadM", "TreadL"};
  // Keys count from 1 and the array from 0: n = 0 checks chas1 against Vehicles/HoverS, n = 8
  // checks chas9 against Vehicles/TreadL.
  for (int n = 0; n < 9; ++n) EXPECT_EQ(strings.at("chas" + std::to_string(n + 1)), std::string("Vehicles/") + chassis[n]);
  EXPECT_EQ(users().boolRecords().size(), 2u);
  EXPECT_TRUE(users().boolRecords().at("ScenarioCompleted-Scenarios/s_TestingGround.vmf"));
  EXPECT_TRUE(users().boolRecords().at("ScenarioCompleted-Scenarios/s_TestingGround2.vmf"));
  EXPECT_EQ(users().intRecords().size(), 2u);
  EXPECT_EQ(users().intRecords().at("ver"), 2);
  // The value of ID is not fixed by this test, so its presence is what counts.
  EXPECT_EQ(users().intRecords().count("ID"), 1u);
  EXPECT_TRUE(users().floatRecords().empty());
  // A new player is listed at once although no file has been written for him yet.
  EXPECT_FALSE(qvtest::fileExists(userFile("newbie")));
  EXPECT_EQ(users().getUserNames(), std::vector<std::string>{"newbie"});
}

TEST_F(NewUsers, OldRecordsAreUpgradedByTheirVersion) {
  struct Case {
    // The int section with its own count line, ready to be put in front of the other three
    // sections.
    const char* ints;
    bool fullUpgrade;
    bool completions;
  };
  const Case cases[] = {
      {"1\nID 5\n", true, true},          // no "ver"
      {"2\nID 5\nver 0\n", true, true},   // version 0
      {"2\nID 5\nver 1\n", false, true},  // version 1: completions and a new ID
      {"2\nID 5\nver 2\n", false, false}, // current
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "old" + std::to_string(index++);
    // The first case becomes one int (ID 5), no floats, no bools and one string, scen1. That
    // string stands for a player's own setting, which shows whether the upgrade overwrote it.
    writeUserFile(name, header(std::string(c.ints) + "0\n0\n1\nscen1 Scenarios/mine.vmf\n"));
    ASSERT_TRUE(users().login(name));
    // Starts empty and the result of the get is not looked at: a missing record then fails the
    // comparison below.
    std::string scen1;
    users().getStringRecord("scen1", scen1);
    // A full upgrade puts the first scenario in place of mine.vmf and adds the chassis up to
    // chas9. From version 1 on the player's strings are kept.
    EXPECT_EQ(scen1, c.fullUpgrade ? "Scenarios/s_Brawl.vmf" : "Scenarios/mine.vmf") << name;
    EXPECT_EQ(users().stringRecords().count("chas9"), c.fullUpgrade ? 1u : 0u) << name;
    EXPECT_EQ(users().boolRecords().size(), c.completions ? 2u : 0u) << name;
    EXPECT_EQ(users().intRecords().at("ver"), 2) << name;
    // Where the upgrade gives out a new ID its value is open, so the old 5 is expected just for a
    // file that is already current.
    if (!c.completions) {
      EXPECT_EQ(users().intRecords().at("ID"), 5) << name;
    }
    users().logout();
  }
}

TEST_F(UserRecords, ValuesGoBackAsTheFileWritesThem) {
  ASSERT_TRUE(users().login("writer"));
  // Written with six decimals, as "volume 0.100000", which still reads back as the same float
  // within the tolerance of EXPECT_FLOAT_EQ.
  EXPECT_TRUE(users().setFloatRecord("volume", 0.1f));
  EXPECT_TRUE(users().setStringRecord("lastScenario", "Scenarios/s_Brawl.vmf"));
  EXPECT_TRUE(users().setBoolRecord("seen", false));
  EXPECT_TRUE(users().setIntRecord("negative", -12));
  {
    LogCapture log;
    EXPECT_FALSE(users().setStringRecord("pair", "two words"));
    EXPECT_FALSE(users().setIntRecord("two words", 1));
    EXPECT_FALSE(users().setBoolRecord("", true));
    // At 201 characters the name itself is too long; with its value the line would still fit in
    // 255.
    EXPECT_FALSE(users().setFloatRecord(std::string(201, 'n'), 1.0f));
    EXPECT_TRUE(log.contains("UserRecord::setStringRecord(pair): not a value the user file can keep.\n"));
    EXPECT_TRUE(log.contains("UserRecord::setIntRecord(two words): not a record name the user file can keep.\n"));
    // Name and value share one line of at most 255 characters.
    EXPECT_FALSE(users().setStringRecord(std::string(200, 'a'), std::string(55, 'v')));
    EXPECT_TRUE(log.contains("UserRecord::setStringRecord(" + std::string(200, 'a') +
                             "): name and value are longer together than a line of the user file (255 characters); "
                             "not kept.\n"));
    EXPECT_FALSE(users().setIntRecord("tab\tinside", 1));
  }
  // 200 + 1 + 54 is exactly 255, the longest line that is kept. It is read back below to show that
  // the loader accepts the same limit.
  EXPECT_TRUE(users().setStringRecord(std::string(200, 'b'), std::string(54, 'v')));
  ASSERT_TRUE(users().saveCurrentUser());
  const std::string text = qvtest::readFile(userFile("writer"));
  EXPECT_NE(text.find("volume 0.100000\n"), std::string::npos) << text;
  // rfind() from position 0 can match at the start alone, so this tests that the file begins with
  // the header.
  EXPECT_EQ(text.rfind("UserRecord\n", 0), 0u);
  // Logging out and in again makes the following gets read the file and not the values still in
  // memory.
  users().logout();
  ASSERT_TRUE(users().login("writer"));
  float volume = 0;
  std::string last;
  // Starts as the opposite of the stored false, so a get that leaves it untouched would be
  // noticed.
  bool seen = true;
  int32_t negative = 0;
  EXPECT_TRUE(users().getFloatRecord("volume", volume));
  EXPECT_FLOAT_EQ(volume, 0.1f);
  EXPECT_TRUE(users().getStringRecord("lastScenario", last));
  EXPECT_EQ(last, "Scenarios/s_Brawl.vmf");
  EXPECT_TRUE(users().getBoolRecord("seen", seen));
  EXPECT_FALSE(seen);
  EXPECT_TRUE(users().getIntRecord("negative", negative));
  EXPECT_EQ(negative, -12);
  EXPECT_TRUE(users().getStringRecord(std::string(200, 'b'), last));
  EXPECT_EQ(last, std::string(54, 'v'));
  EXPECT_FALSE(qvtest::fileExists(userFile("writer") + ".bad"));
}

TEST_F(UserRecords, LineEndsOfAnyKindAndEmptyLinesReadAlike) {
  // Without its blank lines this is two ints, no floats, one bool and one string. "ver 2" keeps
  // the upgrade from adding records, which would change the sizes checked below.
  writeUserFile("crlf", "UserRecord\r\n\r\n2\r\nver 2\r\n\n\nID 9\r\n0\r\n1\r\nok 1\r\n1\r\nlast x\r\n");
  ASSERT_TRUE(users().login("crlf"));
  EXPECT_EQ(users().intRecords().size(), 2u);
  EXPECT_EQ(users().intRecords().at("ID"), 9);
  EXPECT_TRUE(users().boolRecords().at("ok"));
  // The value must be "x" alone, without the carriage return that ends its line.
  EXPECT_EQ(users().stringRecords().at("last"), "x");
  EXPECT_FALSE(qvtest::fileExists(userFile("crlf") + ".bad"));
}

// A damaged file keeps every record still readable, says where the damage
// is, leaves a copy of itself, and the next save and load keep all of it.
TEST_F(UserRecords, DamagedFilesKeepEveryReadableRecordAndACopy) {
  struct Case {
    const char* text;
    // Null marks a file that counts as undamaged: no copy is expected for it.
    const char* message;
    size_t ints, floats, strings;
  };
  const Case cases[] = {
      // The string count lowered from 4 to 2.
      {"UserRecord\n1\nver 2\n0\n0\n2\nchas1 Vehicles/HoverS\nchas2 Vehicles/HoverM\nscen1 Scenarios/s_Brawl.vmf\n"
       "scen2 Scenarios/s_Sprint.vmf\n",
       "UserRecord::loadStringRecords: the count 2 on line 6 does not match the 4 record lines that follow; all of "
       "them are read.\n",
       1, 0, 4},
      {"UserRecord\n-2147483648\nver 2\nID 3\n0\n0\n0\n",
       "UserRecord::loadIntRecords: the count -2147483648 on line 2 does not match the 2 record lines that follow; "
       "all of them are read.\n",
       2, 0, 0},
      // A duplicated line pushes the last int record past the count.
      {"UserRecord\n2\nID 3\nID 3\nver 2\n1\nvolume 0.5\n0\n0\n",
       "UserRecord::loadIntRecords: the count 2 on line 2 does not match the 3 record lines that follow; all of "
       "them are read.\n",
       2, 1, 0},
      // One too large: the float section still starts at its own count.
      {"UserRecord\n3\nver 2\nID 3\n1\nvolume 0.5\n0\n0\n",
       "UserRecord::loadIntRecords: the count 3 on line 2 does not match the 2 record lines that follow; all of "
       "them are read.\n",
       2, 1, 0},
      // Line numbers count the file's lines, blank ones and CR LF ends too.
      {"UserRecord\r\n\r\n1\r\nver 2\r\nID 3\r\n0\r\n0\r\n0\r\n",
       "UserRecord::loadIntRecords: the count 1 on line 3 does not match the 2 record lines that follow; all of "
       "them are read.\n",
       2, 0, 0},
      {"UserRecord\n2147483647\nver 2\n",
       "UserRecord::loadFloatRecords: the file ends before the section's count; the section is empty.\n", 1, 0, 0},
      {"UserRecord\nmany\nver 2\n0\n0\n0\n",
       "UserRecord::loadIntRecords: Error reading line: many (line 2 is no count; reading on to the next count)\n",
       1, 0, 0},
      // A record line damaged into a bare number, inside a count that holds.
      {"UserRecord\n3\nver 2\n17\nID 3\n1\nvolume 0.5\n0\n0\n",
       "UserRecord::loadIntRecords: Error reading line 17, skipping it (line 4).\n", 2, 1, 0},
      {"UserRecord\n1\nver 2\n0\n0\n1\nname two words\n", nullptr, 1, 0, 1},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "broken" + std::to_string(index++);
    writeUserFile(name, c.text);
    {
      // This capture ends with its block, so the one for the second login starts out empty.
      LogCapture log;
      ASSERT_TRUE(users().login(name));
      if (c.message != nullptr) {
        EXPECT_TRUE(log.contains(c.message)) << name << ": " << log.text();
      }
      // Comparing the two truth values checks both directions: a damaged file must report its copy
      // and an intact one must not.
      EXPECT_TRUE(log.contains("UserRecord::loadCurrent: Users/" + name + ".usr was damaged; kept a copy as Users/" +
                               name + ".usr.bad\n") == (c.message != nullptr))
          << name;
    }
    EXPECT_EQ(users().intRecords().size(), c.ints) << name;
    EXPECT_EQ(users().floatRecords().size(), c.floats) << name;
    EXPECT_EQ(users().stringRecords().size(), c.strings) << name;
    // "ver" was read, so no upgrade added anything.
    EXPECT_TRUE(users().boolRecords().empty()) << name;
    if (c.message != nullptr) {
      // The copy is the text as it was found, with its line ends and wrong counts.
      EXPECT_EQ(qvtest::readFile(userFile(name) + ".bad"), c.text) << name;
    }
    // The records in memory after the first load. Logging out writes them, and the second login
    // must read the same text back without a word in the log, so the rewritten file is whole.
    const std::string kept = users().saveText();
    users().logout();
    LogCapture log;
    ASSERT_TRUE(users().login(name));
    EXPECT_EQ(users().saveText(), kept) << name;
    EXPECT_EQ(log.text(), "") << name;
    users().logout();
  }
}

TEST_F(UserRecords, AFileWithoutItsHeaderIsNoUserFileButIsKept) {
  // An empty file, and a header with one letter in the wrong case: unlike user names, the header
  // is compared exactly. Both rounds use one user name, so the second also shows that an older
  // copy is replaced.
  for (const char* text : {"", "UserRecorD\n0\n0\n0\n0\n"}) {
    writeUserFile("headless", text);
    LogCapture log;
    ASSERT_TRUE(users().login("headless"));
    EXPECT_TRUE(log.contains("UserRecord::loadCurrent: Error loading header.\n")) << log.text();
    EXPECT_TRUE(users().intRecords().empty());
    EXPECT_TRUE(users().boolRecords().empty());  // no upgrade ran
    EXPECT_EQ(qvtest::readFile(userFile("headless") + ".bad"), text);
    users().logout();
  }
}

TEST_F(UserRecords, OverlongLinesAreBadLinesAndOversizedFilesAreNotRead) {
  // The count of 2 includes the line of 100002 characters. It is dropped as a bad line and "ver"
  // remains, which leaves one int.
  writeUserFile("longline", "UserRecord\n2\nver 2\n" + std::string(100000, 'k') + " 1\n0\n0\n0\n");
  ASSERT_TRUE(users().login("longline"));
  EXPECT_EQ(users().intRecords().size(), 1u);
  EXPECT_TRUE(qvtest::fileExists(userFile("longline") + ".bad"));
  users().logout();

  // The 19 bytes in front are a valid empty file and blank lines are ignored, so the size alone,
  // 19 bytes over 1 MiB, is the reason for not reading it.
  writeUserFile("huge", "UserRecord\n0\n0\n0\n0\n" + std::string(1024 * 1024, '\n'));
  LogCapture log;
  ASSERT_TRUE(users().login("huge"));
  EXPECT_TRUE(log.contains("UserRecord::loadCurrentUser(): Users/huge.usr is larger than 1 MiB; not read.\n"));
  EXPECT_TRUE(users().intRecords().empty());
}

TEST_F(UserRecords, AMissingFileIsReportedAndTheUserHasNoRecords) {
  writeUserFile("ghost", "UserRecord\n0\n0\n0\n0\n");
  // Asked for while the file is still there, so that ghost is a known user whose file then
  // disappears, and not a new player who would be given starting records.
  UserRecord::getInstance();
  ASSERT_EQ(::unlink(userFile("ghost").c_str()), 0);
  LogCapture log;
  ASSERT_TRUE(users().login("ghost"));
  EXPECT_TRUE(log.contains("UserRecord::loadCurrentUser(): Couldn't open file Users/ghost.usr for reading.\n"));
  EXPECT_TRUE(users().intRecords().empty());
}

// The child reports through its exit code: 1 the save claimed success, 2 the record was lost from
// memory, 4 the player was not told exactly once, 8 the file changed. Zero means that none of
// these happened.
TEST_F(UserRecords, AFailedSaveLeavesTheOldFileAsItWasAndTellsThePlayerWhy) {
  const std::string old = "UserRecord\n1\nver 2\n0\n0\n0\n";
  writeUserFile("keep", old);
  ASSERT_TRUE(users().login("keep"));
  // Makes memory differ from the file, so a save that went through would show in the text.
  users().setIntRecord("more", 1);
  // A disk that is full after a few bytes: the new text cannot be written,
  // neither by a save of its own nor by the one a logout makes.
  EXPECT_EXIT(
      {
        qvtest::limitFileSize(8);
        // (The log file is limited too: the player's console line is what
        // is looked at here.)
        qvtest::EventKeeper console;
        const bool saved = users().saveCurrentUser();
        int32_t more = 0;
        const bool kept = users().getIntRecord("more", more);
        users().logout();
        while (EventDispatcher::processQueue()) {
        }
        // Told once while the same failure repeats.
        int told = 0;
        for (const Event& event : console.events) {
          // Adds 1 for a console line that names both the user and the cause. The save and the
          // logout both fail, yet the total must be 1.
          told += event.type == EvDoDisplayConsoleString && event.s.find("keep") != std::string::npos &&
                  event.s.find("File too large") != std::string::npos;
        }
        std::_Exit((saved ? 1 : 0) | (kept ? 0 : 2) | (told == 1 ? 0 : 4) |
                   (qvtest::readFile(userFile("keep")) == old ? 0 : 8));
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(qvtest::readFile(userFile("keep")), old);
  // The failed saves must not leave a half-written or temporary file beside the old one.
  EXPECT_EQ(qvtest::listDir(qvtest::prefsDir() + "/Users"), std::vector<std::string>{"keep.usr"});

  // A folder the game may not write to (also for root: the child gives up
  // its rights).
  const qvtest::ChildResult child = qvtest::runInChild([] {
    // Root may write in spite of the folder's permissions, so the child changes to another user
    // id; 3 means it could not.
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 3;
    LogCapture log;
    if (users().saveCurrentUser()) return 1;
    return log.contains("UserRecord::saveCurrent(Users/keep.usr): Couldn't open file for writing. Permission "
                        "denied.\n")
               ? 0
               : 2;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(qvtest::readFile(userFile("keep")), old);
}

// A new player is written first when he logs in (or at the next save);
// when that fails, the records stay in memory and the failure is kept for
// the login screen to tell.
TEST_F(UserRecords, APlayerWhoseRecordsCannotBeWrittenKeepsThemWhenLoggingInAgain) {
  // Creates the store before the child gives up its rights.
  UserRecord::getInstance();
  const qvtest::ChildResult child = qvtest::runInChild([] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 3;
    if (!users().login("fresh")) return 1;
    const size_t records = users().stringRecords().size();
    // With no starting records the comparison of the counts below would prove nothing.
    if (records == 0) return 2;
    // The other spelling is the same player. Loading him from disk would find no file, so the
    // records have to come from memory.
    if (!users().login("FRESH")) return 4;
    const bool kept = users().stringRecords().size() == records;
    const bool told = users().getSaveFailure().find("Permission denied") != std::string::npos &&
                      users().getSaveFailure().find("fresh") != std::string::npos;
    return (kept ? 0 : 8) | (told ? 0 : 16);
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_FALSE(qvtest::fileExists(userFile("fresh")));
}

TEST_F(UserRecords, VisitingStopsAtTheFirstNameAboveThePrefix) {
  ASSERT_TRUE(users().login("visitor"));
  // Removes the starting records, so the names visited are those set here.
  users().clearRecords();
  // The map orders these without case, as listed. The end of the visit is judged by letter codes:
  // "KEY" sorts below "Key", so KEY3 is visited, while "kEY" sorts above it, so the visit ends
  // there and Kez is not reached.
  for (const char* name : {"Key1", "Key2", "KEY3", "kEY4", "Kez"}) users().setIntRecord(name, 1);
  NameList visited;
  users().forEachIntRecord("Key", visited);
  EXPECT_EQ(visited.names, (std::vector<std::string>{"Key1", "Key2", "KEY3"}));
}

}  // namespace
