/*
 * Checks the settings layer that maps slash-separated keys to named entries in one shared
 * configuration list. RegistryMap::lookup turns a key into an entry, the entry reads and writes
 * the list by the key's last component alone, and a store through it also rewrites userprofile.txt
 * in the preferences directory. Tests that touch values therefore begin with a ConfigScope, and
 * the one that goes through program start-up runs in a child process.
 */
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/TestHome.h"
#include "util/RegistryMap.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_init.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

util::RegEntry& reg(const char* key) { return util::RegistryMap::lookup(key); }

// Reads the file on disk and not the list in memory, so a match shows that the store was really
// written out.
std::string profileText() { return qvtest::readFile(qvtest::prefsDir() + "/userprofile.txt"); }

}  // namespace

TEST(SettingsRegistry, KeysNameTheirLastComponent) {
  struct Case {
    const char* key;
    int root;
    const char* path;
    const char* name;
  } cases[] = {
      {"user/rodevedod/world/PhysicsRate", 0, "Software\\Plumtrex\\Quintaver\\rodevedod\\world", "PhysicsRate"},
      {"machine\\a/b", 1, "Software\\Plumtrex\\Quintaver\\a", "b"},
      {"machine/Program_Directory", 1, "Software\\Plumtrex\\Quintaver", "Program_Directory"},
      {"gamma", 0, "Software\\Plumtrex\\Quintaver", "gamma"},
      {"//user//audio//noSound/", 0, "Software\\Plumtrex\\Quintaver\\audio", "noSound"},
  };
  // A leading "user" or "machine" picks root 0 or 1, and a key without either gets root 0. Empty
  // components vanish: "//user//audio//noSound/" leaves user, audio and noSound, which gives the
  // path ending in audio and the name noSound.
  for (const Case& c : cases) {
    const util::RegEntry& entry = reg(c.key);
    EXPECT_EQ(entry.getRoot(), c.root) << c.key;
    EXPECT_EQ(entry.isMachine(), c.root == 1) << c.key;
    EXPECT_EQ(entry.getPath(), c.path) << c.key;
    EXPECT_EQ(entry.getValueName(), c.name) << c.key;
  }
  // Entries are found by the whole key, case included, even though different entries may share one
  // setting.
  EXPECT_EQ(&reg("user/x/gamma"), &util::RegistryMap::getEntry("user/x/gamma"));
  EXPECT_NE(&reg("user/x/gamma"), &reg("USER/x/gamma"));
}

TEST(SettingsRegistry, ConversionsOfStoredTexts) {
  qvtest::ConfigScope scope;
  vesk_setconfigdefault("");
  util::RegEntry& rate = reg("user/rodevedod/world/PhysicsRate");
  EXPECT_FALSE(rate.exists());
  EXPECT_EQ(rate.getString(), "");
  EXPECT_EQ(rate.getInt(), 0);
  EXPECT_EQ(rate.getFloat(), 0.0f);

  // A float is stored as text with three decimals. equals() compares that text, so "30" does not
  // match 30.000.
  EXPECT_EQ(rate.setFloat(30.0f), 30.0f);
  EXPECT_EQ(rate.getString(), "30.000");
  EXPECT_EQ(rate.getInt(), 30);
  EXPECT_FLOAT_EQ(rate.getFloat(), 30.0f);
  EXPECT_TRUE(rate.equals("30.000"));
  EXPECT_FALSE(rate.equals("30"));

  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  } cases[] = {
      {"1.000", 1, 1.0f},  {" 1.5", 1, 1.5f},     {"-2.75x", -2, -2.75f}, {"abc", 0, 0.0f},
      {"1e3", 1, 1000.0f}, {"+7 frames", 7, 7.0f}, {"99999999999", 2147483647, 99999999999.0f},
  };
  for (const Case& c : cases) {
    // Numbers are read from the front of the text as far as they go. "1e3" is 1 as an integer,
    // which stops at the e, but 1000 as a float; text without a number gives 0, and an integer
    // that is too large stops at 2147483647.
    rate.setCString(c.text);
    EXPECT_TRUE(rate.exists()) << c.text;
    EXPECT_EQ(rate.getInt(), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(rate.getFloat(), c.asFloat) << c.text;
    EXPECT_TRUE(rate.equalsCString(c.text)) << c.text;
  }
  rate.setFloat(1.5f);
  EXPECT_EQ(rate.getString(), "1.500");
  rate.setInt(-12);
  EXPECT_EQ(rate.getString(), "-12");
  // Storing an empty text is the same as removing the setting.
  rate.setString("");
  EXPECT_FALSE(rate.exists());

  // Another key with the same last component is the same setting.
  reg("machine/other/PhysicsRate").setFloat(1.0f);
  EXPECT_FALSE(rate.equals("1"));
  EXPECT_TRUE(rate.equalsCString("1.000"));
  // The copy goes from the argument into the entry it is called on. The lower-case name finds it
  // because the list ignores case.
  reg("user/a/PhysicsThrottle").copyValue(rate);
  EXPECT_STREQ(vesk_getconfig("physicsthrottle"), "1.000");
}

TEST(SettingsRegistry, TheProgramDirectoryIsAlwaysTheWorkingDirectory) {
  qvtest::ConfigScope scope;
  // The stored value stays in the list but is hidden from the exact name, which reads as the
  // working directory.
  vesk_insertconfig("Program_Directory", "/somewhere/else");
  EXPECT_EQ(reg("machine/Program_Directory").getString(), ".");
  EXPECT_TRUE(reg("user/Program_Directory").exists());
  EXPECT_EQ(reg("user/program_directory").getString(), "/somewhere/else");  // the exception is case-sensitive
}

TEST(SettingsRegistry, EveryStoreRewritesTheProfileWithTheScreenModeExclusion) {
  qvtest::ConfigScope scope;
  vesk_insertconfig("windowed", "1");
  vesk_insertconfig("nosound", "1");
  EXPECT_TRUE(reg("user/audio/noSound").exists());
  EXPECT_EQ(reg("user/audio/noSound").getFloat(), 1.0f);

  // Storing fullscreen removes windowed from the list. The nosound line keeps the spelling it was
  // inserted with.
  reg("user/rodevedod/world/fullscreen").setFloat(1.0f);
  EXPECT_EQ(qvtest::configDump(), "nosound=1;fullscreen=1.000;");
  EXPECT_EQ(profileText(), "nosound=1 \nfullscreen=1.000 \n");

  reg("user/rodevedod/world/windowed").setInt(0);  // the exclusion acts on the name, whatever the value
  EXPECT_EQ(profileText(), "nosound=1 \nwindowed=0 \n");
  reg("user/rodevedod/world/fullscreen").setInt(0);
  EXPECT_EQ(profileText(), "nosound=1 \nfullscreen=0 \n");

  // Stored again unchanged: still written.
  ASSERT_EQ(unlink((qvtest::prefsDir() + "/userprofile.txt").c_str()), 0);
  // The file was deleted just before, so its return shows that a store is not skipped when the
  // value stays the same.
  reg("user/rodevedod/world/fullscreen").setInt(0);
  EXPECT_EQ(profileText(), "nosound=1 \nfullscreen=0 \n");

  reg("").setString("lost");  // a key without components names no setting
  EXPECT_EQ(qvtest::configDump(), "nosound=1;fullscreen=0;");
}

TEST(SettingsRegistry, ProfilesThenCommandLineThenRegistry) {
  qvtest::ProfilePlaces places;
  // Start-up changes state of the whole process, so it runs in a child. Results come back as
  // printed text and are compared in the parent.
  qvtest::ChildResult child = qvtest::runInChild([&] {
    qvtest::ConfigScope scope;
    // The later profile wins: lastLogin is in all three and ends as prefs, resolution is in two
    // and ends as 800x600, gamma is only in the first and stays 1.0. The command line then beats
    // the profiles for gllibrary, and its -fullscreen drops windowed.
    places.setUp("gamma=1.0\nresolution=640x480\nlastLogin=shared\ngllibrary=libshared.so\nmaxTicks=5\n",
                 "resolution=800x600\nlastLogin=data\ngllibrary=libdata.so\n",
                 "lastLogin=prefs\ngllibrary=libprefs.so\nwindowed=1\n");
    qvtest::registerGameOptions();
    qvtest::ArgumentVector args{"/bin/true", "-gllibrary", "libcmd.so", "-fullscreen"};
    vesk_init(args.argc(), args.argv(), nullptr);

    const char* keys[] = {"user/rodevedod/world/gamma",     "user/rodevedod/world/resolution",
                          "user/rodevedod/world/lastLogin", "user/rodevedod/world/gllibrary",
                          "user/rodevedod/world/windowed",  "user/rodevedod/world/fullscreen",
                          "user/rodevedod/world/maxTicks"};
    auto show = [&] {
      for (const char* key : keys) std::printf("%s;", reg(key).getValue());
      std::printf("\n");
    };
    show();
    reg("user/rodevedod/world/gllibrary").setString("libset.so");
    reg("user/rodevedod/world/maxTicks").setInt(9);
    show();

    // The next start reads back what the registry stored, under a command
    // line without options.
    for (const auto& pair : qvtest::configPairs()) vesk_removeconfig(pair.first.c_str());
    // The list has just been emptied, so the third line of output can only come from the files. It
    // must equal the second.
    vesk_loadprofile();
    show();
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out,
            "1.0;800x600;prefs;libcmd.so;;1;5;\n"
            "1.0;800x600;prefs;libset.so;;1;9;\n"
            "1.0;800x600;prefs;libset.so;;1;9;\n");
  // The preferences file receives the merged settings, including those that came from the other
  // profiles, while the data profile below stays as it was.
  EXPECT_EQ(qvtest::readFile(places.prefs + "/userprofile.txt"),
            "gamma=1.0 \nresolution=800x600 \nlastLogin=prefs \ngllibrary=libset.so \nmaxTicks=9 \nfullscreen=1 \n");
  EXPECT_EQ(qvtest::readFile(places.data + "/userprofile.txt"), "resolution=800x600\nlastLogin=data\ngllibrary=libdata.so\n");
}
