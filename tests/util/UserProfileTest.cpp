/*
 * Checks how settings are read from profile files, overridden by the command line and written back
 * to userprofile.txt in the preferences directory. The settings live in one process-wide ordered
 * list, which each test wraps in a ConfigScope and compares through configDump as "name=value;"
 * text. Loading returns the number of problems found and keeps the good lines; the next save then
 * sets the damaged file aside before replacing it. Tests that move the profile places, register
 * options or limit file sizes run in a child process and report through its output or exit status.
 */
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>

TEST(UserProfile, LaterProfilesAndThenTheCommandLineWin) {
  qvtest::ProfilePlaces places;
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::ConfigScope scope;
    // The files are read in the order given: home, data, prefs. So a stays "home", b becomes
    // "data" and c becomes "prefs". A replaced value keeps its place in the list, but windowed=1
    // removes fullscreen and is added at the end.
    places.setUp("a=home\nb=home\nc=home\nfullscreen=1\ngllibrary=libhome.so\n",
                 "b=data\nc=data\n[Section]\nd=data\n",
                 "c=prefs\nwindowed=1\n");
    vesk_loadprofile();
    std::printf("%s\n", qvtest::configDump().c_str());
    qvtest::registerGameOptions();
    // The option -f turns into fullscreen=1 and removes windowed, the reverse of what the prefs
    // file did, while gllibrary is replaced where it stands.
    qvtest::ArgumentVector args{"prog", "-gllibrary", "libcmd.so", "-f"};
    vesk_parseoptions(args.argc(), args.argv(), nullptr);
    std::printf("%s\n", qvtest::configDump().c_str());
    // A name that was never set gives an empty string, not null, so it can be printed directly.
    std::printf("[%s]\n", vesk_getconfig("never-set"));
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out,
            "a=home;b=data;c=prefs;gllibrary=libhome.so;d=data;windowed=1;\n"
            "a=home;b=data;c=prefs;gllibrary=libcmd.so;d=data;fullscreen=1;\n"
            "[]\n");
}

TEST(UserProfile, ReadingKeepsLeadingBlanksEverySectionAndTheGoodLinesOfADamagedFile) {
  qvtest::ProfilePlaces places;
  qvtest::ChildResult child = qvtest::runInChild([&] {
    // The blank before "=" is dropped from the name and the one after it stays in the value,
    // giving "gamma= 1.5", which still reads as the number 1.5. The characters # and ; start no
    // comment, and bytes above 127 pass through.
    qvtest::ConfigScope scope;
    qvtest::LogCapture log;
    places.setUp("gamma = 1.5\nname=\xff""x#y;z", "[Video]\nwidth=640\n[Sound]\nvolume=7\n",
                 "a=1\nbroken\nother=1\n[unclosed\nlast=2\n");
    vesk_loadprofile();
    std::printf("%s|%g\n", qvtest::configDump().c_str(), vesk_getconfigfloat("gamma"));
    const std::string profile = places.prefs + "/userprofile.txt";
    for (const std::string& line : {"Parse error in " + profile + " on line 2: end of line before rvalue\n",
                                    "Parse error in " + profile + " on line 4: end of line in section name\n"}) {
      if (!log.contains("vesk_loadconfigfile(): " + line)) std::printf("not logged: %s", line.c_str());
    }
    return 0;
  });
  EXPECT_EQ(child.out, "gamma= 1.5;name=\xff""x#y;z;width=640;volume=7;a=1;other=1;last=2;|1.5\n") << child.err;
}

// Every setting change saves the profile: the first such save keeps the
// damaged file beside it, and the good lines live on in the new one.
TEST(UserProfile, ADamagedProfileIsCopiedAsideBeforeTheFirstSaveOverIt) {
  const std::string path = qvtest::prefsDir() + "/userprofile.txt";
  const std::string damaged = "gamma=2.000\nwidth=640\nbroken\nheight=480\n[Video]\ndepth=16\n";
  qvtest::writeFile(path, damaged);
  qvtest::ConfigScope scope;
  // One bad line gives a result of 1. Loading alone makes no copy; that waits for the first save.
  EXPECT_EQ(vesk_loadconfigfile(path.c_str()), 1);
  EXPECT_FALSE(qvtest::fileExists(path + ".bad"));
  qvtest::LogCapture log;
  ASSERT_EQ(vesk_saveprofile(nullptr), 1);
  EXPECT_EQ(qvtest::readFile(path + ".bad"), damaged);
  EXPECT_TRUE(log.contains("vesk_saveprofile(): " + path + " was damaged; kept a copy as " + path + ".bad\n"));
  // Section headers are not written back, so depth ends up beside the other settings. A blank
  // follows each value.
  EXPECT_EQ(qvtest::readFile(path), "gamma=2.000 \nwidth=640 \nheight=480 \ndepth=16 \n");
  // Later saves replace only the profile.
  vesk_insertconfig("gamma", "1.000");
  // By now the profile holds only good lines. Copying it again would overwrite the one record of
  // the damaged original.
  ASSERT_EQ(vesk_saveprofile(nullptr), 1);
  EXPECT_EQ(qvtest::readFile(path + ".bad"), damaged);
  qvtest::ConfigScope reread;
  // A result of 0 shows that what a save writes reads back without complaint, the trailing blanks
  // included.
  EXPECT_EQ(vesk_loadconfigfile(path.c_str()), 0);
  EXPECT_EQ(qvtest::configDump(), "gamma=1.000;width=640;height=480;depth=16;");
}

// Headers that do not close on their line, text after a header and CR
// line ends: every setting is read, each damaged line is logged with its
// number, and the first save keeps the file as it was beside it; a file
// whose lines all read as they are saves without a copy.
TEST(UserProfile, DamagedHeadersAndLineEndsLoseNoSetting) {
  struct Case {
    const char* contents;
    const char* settings;
    std::vector<std::string> bad;  // "<line>: <what>"
  } cases[] = {
      {"[Video\nwidth=640\nheight=480\n[Sound]\nvolume=7\n", "width=640;height=480;volume=7;",
       {"1: end of line in section name"}},
      {"[Video] width=640\nheight=480\n", "width=640;height=480;", {"1: text after the section header"}},
      {"[Video] junk\nwidth=640\n", "width=640;",
       {"1: text after the section header", "1: end of line before rvalue"}},
      {"user=Pilot One\rscreen=800x600\rfullscreen=0\r", "user=Pilot One;screen=800x600;fullscreen=0;", {}},
      {"a=1\r\nb=2\rc=3\n", "a=1;b=2;c=3;", {}},
      {"user=Pilot One\r[Video\rwidth=640\r[Sound] volume=7\r\nheight=480\r[open",
       "user=Pilot One;width=640;volume=7;height=480;",
       {"2: end of line in section name", "4: text after the section header",
        "6: end of file reached while in section name"}},
  };
  const std::string path = qvtest::prefsDir() + "/userprofile.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // Removes the copy left by the previous case, which would otherwise make a clean case look
    // damaged.
    std::remove((path + ".bad").c_str());
    qvtest::writeFile(path, c.contents);
    qvtest::ConfigScope scope;
    qvtest::LogCapture log;
    // The result counts every problem logged, so it must match the length of the bad list.
    EXPECT_EQ(vesk_loadconfigfile(path.c_str()), static_cast<int>(c.bad.size()));
    EXPECT_EQ(qvtest::configDump(), c.settings);
    for (const std::string& line : c.bad) {
      EXPECT_TRUE(log.contains("vesk_loadconfigfile(): Parse error in " + path + " on line " + line + "\n"))
          << line << "\n" << log.text();
    }
    ASSERT_EQ(vesk_saveprofile(nullptr), 1);
    EXPECT_EQ(qvtest::fileExists(path + ".bad"), !c.bad.empty());
    if (!c.bad.empty()) {
      EXPECT_EQ(qvtest::readFile(path + ".bad"), c.contents);
    }
    qvtest::ConfigScope reread;
    EXPECT_EQ(vesk_loadconfigfile(path.c_str()), 0);
    EXPECT_EQ(qvtest::configDump(), c.settings);
  }
}

TEST(UserProfile, ANulByteInALineIsDamageAndNoOtherLineIsLost) {
  const std::string path = qvtest::prefsDir() + "/userprofile.txt";
  // The length is given because a plain C string would end at the NUL: 12 bytes for the gamma
  // line, 16 for the damaged one and 10 for width make 38.
  const std::string damaged("gamma=2.000\nerrorLev\0el=ewi\nwidth=640\n", 38);
  qvtest::writeFile(path, damaged);
  qvtest::ConfigScope scope;
  qvtest::LogCapture log;
  EXPECT_EQ(vesk_loadconfigfile(path.c_str()), 1);
  EXPECT_TRUE(log.contains("vesk_loadconfigfile(): Parse error in " + path + " on line 2: a NUL byte in the line\n"))
      << log.text();
  // The damaged line is dropped whole; its part before the NUL does not become a setting.
  EXPECT_EQ(qvtest::configDump(), "gamma=2.000;width=640;");
  ASSERT_EQ(vesk_saveprofile(nullptr), 1);
  EXPECT_EQ(qvtest::readFile(path + ".bad"), damaged);
  EXPECT_EQ(qvtest::readFile(path), "gamma=2.000 \nwidth=640 \n");
}

TEST(UserProfile, SavingWritesTheWholeListAndReadsBack) {
  qvtest::ConfigScope scope;
  vesk_insertconfig("fullscreen", "1");
  vesk_insertconfig("gamma", "1.000");
  // A null value is stored as an empty one, so the name is still saved and read back.
  vesk_insertconfig("record", nullptr);
  ASSERT_EQ(vesk_saveprofile(nullptr), 1);
  std::string path = qvtest::prefsDir() + "/userprofile.txt";
  EXPECT_EQ(qvtest::readFile(path), "fullscreen=1 \ngamma=1.000 \nrecord= \n");

  qvtest::ConfigScope reread;
  vesk_loadconfigfile(path.c_str());
  EXPECT_EQ(qvtest::configDump(), "fullscreen=1;gamma=1.000;record=;");
  // Loading a file that does not exist leaves the list as it was.
  vesk_loadconfigfile((qvtest::prefsDir() + "/absent.txt").c_str());
  EXPECT_EQ(qvtest::configDump(), "fullscreen=1;gamma=1.000;record=;");
}

// The first saves of a start-up come before the program listens: a failure
// then is told, once, as soon as it does.
TEST(UserProfile, AFailureBeforeTheProgramListensIsToldWhenItDoes) {
  qvtest::ChildResult child = qvtest::runInChild([] {
    qvtest::LogCapture log("ew");
    qvtest::ConfigScope scope;
    // At 100000 characters this value cannot fit under the 4096-byte limit, so each save fails
    // until it is replaced.
    vesk_insertconfig("searchpath", std::string(100000, 'p').c_str());
    qvtest::limitFileSize(4096);
    vesk_saveprofile(nullptr);
    vesk_saveprofile(nullptr);
    // The notice is a plain function without captures, so it can reach only static storage.
    static std::vector<std::string> told;
    vesk_setprofilesavenotice([](const char*, const char* reason) { told.push_back(reason); });
    // Three failed saves, two of them before the notice was set, must add up to a single message.
    vesk_saveprofile(nullptr);
    vesk_setprofilesavenotice(nullptr);
    return told == std::vector<std::string>{"File too large"} ? 0 : 1;
  });
  EXPECT_EQ(child.status, 0) << child.err;
}

TEST(UserProfile, AFailedSaveWarnsWithTheReasonTellsTheProgramAndKeepsTheOldProfile) {
  std::string path = qvtest::prefsDir() + "/userprofile.txt";
  qvtest::writeFile(path, "gamma=2.000 \n");
  // A child process takes the file size limit, so it does not stay in force for the tests that
  // follow.
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::LogCapture log("ew");
    qvtest::ConfigScope scope;
    vesk_insertconfig("searchpath", std::string(100000, 'p').c_str());
    qvtest::limitFileSize(4096);
    static std::vector<std::string> told;
    vesk_setprofilesavenotice(
        [](const char* where, const char* reason) { told.push_back(std::string(where) + ": " + reason); });
    int saved = vesk_saveprofile(nullptr);
    bool warned =
        log.contains("Warn: vesk_saveprofile(): unable to save the user profile " + path + ": File too large\n");
    // The program is told once for a failure that repeats, and again after
    // the next success.
    vesk_saveprofile(nullptr);
    const bool toldOnce = told == std::vector<std::string>{path + ": File too large"};
    const bool oldKept = qvtest::readFile(path) == "gamma=2.000 \n";
    // A save that fits ends the run of failures, so the next failure is told again and the count
    // reaches 2.
    vesk_insertconfig("searchpath", "short");
    const int savedShort = vesk_saveprofile(nullptr);
    vesk_insertconfig("searchpath", std::string(100000, 'p').c_str());
    vesk_saveprofile(nullptr);
    vesk_setprofilesavenotice(nullptr);
    // Each group of checks has its own bit in the exit status: 1 for the failed save, 2 for
    // telling once, 4 for telling again after a success. A status of 6 means the last two went
    // wrong.
    return (saved == 0 && warned && oldKept ? 0 : 1) | (toldOnce ? 0 : 2) |
           (savedShort == 1 && told.size() == 2 ? 0 : 4);
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(qvtest::readFile(path), "searchpath=short \n") << "the last save that fitted";
  // The trailing dot in the search text excludes the profile itself but matches names that add a
  // suffix to it.
  for (const std::string& name : qvtest::listDir(qvtest::prefsDir())) {
    EXPECT_EQ(name.find("userprofile.txt."), std::string::npos) << "temporary file left: " << name;
  }
}
