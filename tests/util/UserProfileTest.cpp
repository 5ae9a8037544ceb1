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
#include <sys/stat.h>

TEST(UserProfile, LaterProfilesAndThenTheCommandLineWin) {
  qvtest::ProfilePlaces places;
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::ConfigScope scope;
    places.setUp("a=home\nb=home\nc=home\nfullscreen=1\ngllibrary=libhome.so\n",
                 "b=data\nc=data\n[Section]\nd=data\n",
                 "c=prefs\nwindowed=1\n");
    vesk_loadprofile();
    std::printf("%s\n", qvtest::configDump().c_str());
    qvtest::registerGameOptions();
    qvtest::ArgumentVector args{"prog", "-gllibrary", "libcmd.so", "-f"};
    vesk_parseoptions(args.argc(), args.argv(), nullptr);
    std::printf("%s\n", qvtest::configDump().c_str());
    std::printf("[%s]\n", vesk_getconfig("never-set"));
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out,
            "a=home;b=data;c=prefs;gllibrary=libhome.so;windowed=1;\n"
            "a=home;b=data;c=prefs;gllibrary=libcmd.so;fullscreen=1;\n"
            "[]\n");
}

TEST(UserProfile, ReadingKeepsLeadingBlanksAndIgnoresSections) {
  qvtest::ProfilePlaces places;
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::ConfigScope scope;
    places.setUp("gamma = 1.5\nname=\xff""x#y;z", "[Video]\nwidth=640\n", "broken\nother=1\n");
    vesk_loadprofile();
    std::printf("%s|%g\n", qvtest::configDump().c_str(), vesk_getconfigfloat("gamma"));
    return 0;
  });
  EXPECT_EQ(child.out, "gamma= 1.5;name=\xff""x#y;z;|1.5\n");
  EXPECT_NE(child.err.find("end of line before rvalue"), std::string::npos);  // the broken file adds nothing
}

TEST(UserProfile, SavingWritesTheWholeListAndReadsBack) {
  qvtest::ConfigScope scope;
  vesk_insertconfig("fullscreen", "1");
  vesk_insertconfig("gamma", "1.000");
  vesk_insertconfig("record", nullptr);
  ASSERT_EQ(vesk_saveprofile(nullptr), 1);
  std::string path = qvtest::prefsDir() + "/userprofile.txt";
  EXPECT_EQ(qvtest::readFile(path), "fullscreen=1 \ngamma=1.000 \nrecord= \n");

  qvtest::ConfigScope reread;
  vesk_loadconfigfile(path.c_str());
  EXPECT_EQ(qvtest::configDump(), "fullscreen=1;gamma=1.000;record=;");
  vesk_loadconfigfile((qvtest::prefsDir() + "/absent.txt").c_str());
  EXPECT_EQ(qvtest::configDump(), "fullscreen=1;gamma=1.000;record=;");
}

TEST(UserProfile, AFailedSaveWarnsAndKeepsTheOldProfile) {
  std::string path = qvtest::prefsDir() + "/userprofile.txt";
  qvtest::writeFile(path, "gamma=2.000 \n");
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::LogCapture log("ew");
    qvtest::ConfigScope scope;
    vesk_insertconfig("searchpath", std::string(100000, 'p').c_str());
    qvtest::limitFileSize(4096);
    int saved = vesk_saveprofile(nullptr);
    bool warned = log.contains("Warn: vesk_saveprofile(): unable to save the user profile " + path + "\n");
    return saved == 0 && warned ? 0 : 1;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(qvtest::readFile(path), "gamma=2.000 \n");
  for (const std::string& name : qvtest::listDir(qvtest::prefsDir())) {
    EXPECT_EQ(name.find("userprofile.txt."), std::string::npos) << "temporary file left: " << name;
  }
}
