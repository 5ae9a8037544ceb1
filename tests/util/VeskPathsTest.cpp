/*
 * Checks how the program finds its data directory, its preferences directory and the home
 * directory, and how paths are joined and split. The directories depend on PATH, HOME,
 * QUINTAVER_DATA and TMPDIR, and vesk_initpaths keeps what it finds for the getters to return. So
 * a test sets the variables first, then calls vesk_initpaths, then asks the getters. A PathsScope
 * declared at the start undoes the changes for the tests that follow.
 */
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the path start-up against a scratch HOME and restores the test's own.
struct PathsScope {
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // HOME must be set when a scope is made, because a std::string cannot be built from a null
  // pointer. PATH may be unset and then counts as empty.
  std::string savedHome = std::getenv("HOME");
  ~PathsScope() {
    setenv("PATH", savedPath.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("QUINTAVER_DATA");
    // Must come last: it works out the stored directories again from the restored variables, and a
    // leftover QUINTAVER_DATA would override the data directory.
    vesk_initpaths("/bin/true");
  }
};

std::string makeExecutable(const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name;
  qvtest::writeFile(path, "#!/bin/sh\n");
  // The search along PATH looks for a program that can be run, so the file gets its execute bits.
  chmod(path.c_str(), 0755);
  return path;
}

}  // namespace

TEST(VeskPaths, DataDirectoryFromAProgramPathWithASlash) {
  PathsScope scope;
  std::string dir = qvtest::makeTempDir();
  makeExecutable(dir, "prog");
  // With nothing to find along PATH, the directory can come only from the path passed in.
  setenv("PATH", "/nowhere", 1);
  vesk_initpaths((dir + "/prog").c_str());
  char resolved[4096];
  // The expected path has its symbolic links resolved, as the temporary directory may itself lie
  // behind one.
  ASSERT_NE(realpath(dir.c_str(), resolved), nullptr);
  EXPECT_STREQ(vesk_getdatadir(), resolved);
}

TEST(VeskPaths, DataDirectoryFromTheSearchPath) {
  PathsScope scope;
  std::string home = qvtest::makeTempDir();
  std::string games = qvtest::makeTempDir();
  makeExecutable(games, "prog");
  setenv("HOME", home.c_str(), 1);
  // The first entry stands for a bin directory under the scratch HOME, which does not exist, so
  // the search has to go on to the second.
  setenv("PATH", ("~/bin:" + games).c_str(), 1);
  vesk_initpaths("prog");
  char resolved[4096];
  ASSERT_NE(realpath(games.c_str(), resolved), nullptr);
  EXPECT_STREQ(vesk_getdatadir(), resolved);
}

TEST(VeskPaths, DataVariableOverridesTheProgramDirectory) {
  PathsScope scope;
  setenv("QUINTAVER_DATA", "/data", 1);
  vesk_initpaths("/bin/true");
  EXPECT_STREQ(vesk_getdatadir(), "/data");
}

TEST(VeskPaths, FirstStartCreatesThePreferencesDirectories) {
  PathsScope scope;
  std::string home = qvtest::makeTempDir();
  setenv("HOME", home.c_str(), 1);
  testing::internal::CaptureStdout();
  vesk_initpaths("/bin/true");
  std::string first = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, "Creating Vesk preferences directory: " + home + "/.vesk/\n" +
                       "Creating quintaver preferences directory: " + home + "/.vesk/quintaver\n");
  EXPECT_EQ(std::string(vesk_getprefsdir()), home + "/.vesk/quintaver");
  struct stat info;
  ASSERT_EQ(stat(vesk_getprefsdir(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The second start finds both directories in place and must print nothing.
  testing::internal::CaptureStdout();
  vesk_initpaths("/bin/true");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(VeskPaths, AnUnusableHomeFallsBackToAPrivateDirectoryAndSaysSo) {
  PathsScope scope;
  std::string scratch = qvtest::makeTempDir();
  std::string notADirectory = scratch + "/file";
  qvtest::writeFile(notADirectory, "");
  std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", scratch.c_str(), 1);
  setenv("HOME", notADirectory.c_str(), 1);  // nothing can be made inside, not even by root

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  vesk_initpaths("/bin/true");
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  // PathsScope does not cover TMPDIR, so it is put back by hand, before any check can leave the
  // test early.
  if (savedTmp.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", savedTmp.c_str(), 1);

  EXPECT_EQ(out, "Creating Vesk preferences directory: " + notADirectory + "/.vesk/\n" +
                     "Creating quintaver preferences directory: " + notADirectory + "/.vesk/quintaver\n");
  std::string prefs = vesk_getprefsdir();
  // A search from the end limited to position 0 is a test for a prefix; the rest of the name
  // differs from run to run.
  EXPECT_EQ(prefs.rfind(scratch + "/quintaver-prefs-", 0), 0u) << prefs;
  EXPECT_EQ(err, "Couldn't create the quintaver preferences directory " + notADirectory +
                     "/.vesk/quintaver: Not a directory\n" + "Using " + prefs +
                     " for this run; settings, logs and saved files will not be kept.\n");
  struct stat info;
  ASSERT_EQ(stat(prefs.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(VeskPaths, AnUnsetHomeUsesThePasswordDatabase) {
  PathsScope scope;
  unsetenv("HOME");
  const struct passwd* entry = getpwuid(getuid());
  // Without HOME the password entry decides, and without an entry the current directory is used.
  EXPECT_STREQ(vesk_gethomedir(), entry != nullptr ? entry->pw_dir : ".");
  setenv("HOME", "", 1);  // set, even if empty, wins
  EXPECT_STREQ(vesk_gethomedir(), "");
}

TEST(VeskPaths, PathJoinersAndSplitting) {
  char buffer[4096];
  vesk_getprefspath("x.bmp", buffer, 4095);
  EXPECT_EQ(std::string(buffer), qvtest::prefsDir() + "/x.bmp");
  // The limit counts characters without the terminator: a limit of 3 stores three characters and a
  // NUL. That is why the call above passes 4095 for a buffer of 4096.
  vesk_getprefspath("abcdef", buffer, 3);
  EXPECT_STREQ(buffer, std::string(qvtest::prefsDir() + "/abcdef").substr(0, 3).c_str());

  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"textures/wall.tga", "textures/", "wall", ".tga"},
      {"a\\b.c.d", "a/", "b.c", ".d"},
      {"plain", "", "plain", ""},
      {"/x/y/", "/x/y/", "", ""},
  };
  // Backslashes come out as slashes, and the extension starts at the last dot, so "a\b.c.d" splits
  // into "a/", "b.c" and ".d". A path ending in a slash has no name.
  for (const Case& c : cases) {
    // The drive starts as "z" so that the check can tell an emptied buffer from one left
    // untouched.
    char drive[8] = "z", dir[256], name[256], ext[256];
    vesk_splitpath(c.path, drive, dir, name, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
}

TEST(VeskPaths, MountPointAndProductIdentity) {
  char out[64] = "junk";
  // A null argument gives -1 and also clears the buffer, so a caller that ignores the result does
  // not read old text.
  EXPECT_EQ(vesk_getmountpoint(nullptr, out, sizeof out), -1);
  EXPECT_STREQ(out, "");
  EXPECT_STREQ(vesk_getproductname(), "quintaver");
  EXPECT_STREQ(vesk_getfullversion(), "Quintaver test");
  EXPECT_FALSE(vesk_hascdromdir());
  EXPECT_GT(vesk_getfreespace("/"), 0u);
}
