/*
 * Checks which file names the game may open and where its file streams look for them. The name
 * tests call the check directly, with extra roots added and cleared around them, because the root
 * list is shared by the whole process. The stream tests then open files through vesk_ofstream and
 * vesk_ifstream and compare contents, using scratch folders for the data and working directories.
 * A refused name must show up both as a failed stream and as a line in the error log.
 */
#include "util/linux/vesk_filenames.h"
#include "util/linux/vesk_ifstream.h"
#include "util/linux/vesk_ofstream.h"
#include "util/linux/vesk_paths.h"

#include "EnvScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readAll(std::istream& in) {
  std::string text;
  // With the null character as delimiter, line feeds are kept and the whole text is read in one
  // call, up to its end or a null byte.
  std::getline(in, text, '\0');
  return text;
}

// Points the data directory at a scratch folder for one test.
struct DataDirScope {
  qvtest::EnvScope env;
  std::string dir = qvtest::makeTempDir("qvdata");
  DataDirScope() {
    env.set("QUINTAVER_DATA", dir);
    // Has to follow the change of the variable, which is read when the paths are set up.
    vesk_initpaths("/bin/true");
  }
};

// Runs a test from inside a scratch folder and comes back.
struct WorkingDirScope {
  char saved[PATH_MAX];
  explicit WorkingDirScope(const std::string& dir) {
    // An empty text marks that the old folder is unknown, and the destructor then does not try to
    // go back.
    if (getcwd(saved, sizeof saved) == nullptr) saved[0] = '\0';
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
  }
  ~WorkingDirScope() {
    if (saved[0] != '\0' && chdir(saved) != 0) ADD_FAILURE() << "cannot go back to " << saved;
  }
};

}  // namespace

TEST(FileNames, AllowedNames) {
  // Must come before the loop, since the /opt/qvroot cases depend on it.
  ASSERT_EQ(vesk_allowfileroot("/opt/qvroot"), 1);
  struct Case {
    std::string name;
    int allowed;
  } cases[] = {
      {"x.log", 1},
      {"users/pilot.usr", 1},
      {"./x.log", 1},
      {"..x/y..", 1},  // dots inside a name are fine
      {"", 0},
      {".", 0},
      {"..", 0},
      {"../x.log", 0},
      {"users/../../x.log", 0},
      {"users/..", 0},
      {"/dev/null", 1},
      {"/opt/qvroot/x.log", 1},
      {"/opt/qvroot//a/./b", 1},
      {"/opt/qvroot/../x.log", 0},
      {"/opt/qvrootX/x.log", 0},
      {"/etc/passwd", 0},
      {"/", 0},
      {vesk_getprefsdir() + std::string("/x.log"), 1},
      {vesk_getprefsdir() + std::string("/../x.log"), 0},
  };
  // Names are judged by where they lead: "/opt/qvroot/../x.log" ends up in /opt and is refused. A
  // root matches whole path parts only, so "/opt/qvrootX" does not pass as "/opt/qvroot". Names
  // that come down to a folder, such as "users/..", are refused as well.
  for (const Case& c : cases) EXPECT_EQ(vesk_isallowedfilename(c.name.c_str()), c.allowed) << '"' << c.name << '"';
  EXPECT_EQ(vesk_isallowedfilename(nullptr), 0);
  EXPECT_EQ(vesk_allowfileroot("relative/dir"), 0);
  EXPECT_EQ(vesk_allowfileroot(nullptr), 0);
  // Takes the root away again, so the name allowed in the table above is now refused.
  vesk_clearfileroots();
  EXPECT_EQ(vesk_isallowedfilename("/opt/qvroot/x.log"), 0);
}

TEST(FileNames, RootsReachedThroughALink) {
  const std::string real = qvtest::makeTempDir("qvreal");
  const std::string links = qvtest::makeTempDir("qvlinks");
  const std::string link = links + "/root";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  qvtest::EnvScope env;
  env.set("TMPDIR", "/nonexistent-qv-tmp");  // the scratch folders are no root now
  // Both spellings have to be refused at first, or the 1 expected further down would not prove
  // that the added root caused it.
  ASSERT_EQ(vesk_isallowedfilename((real + "/x.log").c_str()), 0);
  ASSERT_EQ(vesk_isallowedfilename((link + "/x.log").c_str()), 0);

  // Allowed as the real folder, named through the link, and the other way.
  ASSERT_EQ(vesk_allowfileroot(real.c_str()), 1);
  EXPECT_EQ(vesk_isallowedfilename((link + "/x.log").c_str()), 1);
  vesk_clearfileroots();
  ASSERT_EQ(vesk_allowfileroot(link.c_str()), 1);
  EXPECT_EQ(vesk_isallowedfilename((real + "/x.log").c_str()), 1);
  // Allowing the link opens the folder it points to, not the folder that holds the link.
  EXPECT_EQ(vesk_isallowedfilename((links + "/x.log").c_str()), 0);
  vesk_clearfileroots();
}

TEST(VeskOfstream, RelativeNamesGoToThePreferencesDirectory) {
  {
    // The block ends the stream's life, which flushes and closes the file before it is read back.
    vesk_ofstream out("x.log");
    ASSERT_TRUE(out.is_open());
    out << "hello";
  }
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/x.log"), "hello");

  // The mode always includes output.
  {
    // Binary alone is no valid mode for a standard file stream, so this opens only if output is
    // added.
    vesk_ofstream out("bin.dat", std::ios::binary);
    ASSERT_TRUE(out.is_open());
    out << "raw";
  }
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/bin.dat"), "raw");
  {
    vesk_ofstream out;
    // Appending keeps the "hello" of the first block, which gives "hello again".
    out.open(std::string("x.log"), std::ios::app);
    out << " again";
    out.open("y.log");  // an open stream is closed first
    ASSERT_TRUE(out.is_open());
    out << "y";
  }
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/x.log"), "hello again");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/y.log"), "y");
}

TEST(VeskOfstream, AbsoluteNamesInsideTheRoots) {
  const std::string dir = qvtest::makeTempDir();
  {
    vesk_ofstream out(dir + "/x.log");
    ASSERT_TRUE(out.is_open());
    out << "there";
  }
  EXPECT_EQ(qvtest::readFile(dir + "/x.log"), "there");
  vesk_ofstream null("/dev/null");
  EXPECT_TRUE(null.is_open());
  EXPECT_TRUE(null << "nothing");
}

TEST(VeskOfstream, RefusesNamesThatLeaveTheFolders) {
  qvtest::LogCapture log("e");
  const std::string sub = qvtest::prefsDir() + "/sub";
  // The folder really exists, so "sub/../../escaped.log" would lead to a writable place if it were
  // passed on to the system.
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  for (const char* name : {"../escaped.log", "sub/../../escaped.log", "/etc/qv-escaped.log", ""}) {
    vesk_ofstream out(name);
    EXPECT_TRUE(out.fail()) << name;
    EXPECT_FALSE(out.is_open()) << name;
  }
  // Where both of the climbing names would have landed.
  EXPECT_FALSE(qvtest::fileExists(qvtest::homeDir() + "/.vesk/escaped.log"));
  EXPECT_TRUE(log.contains("Refusing to write the file \"../escaped.log\": the name leaves the game's folders."));
  EXPECT_TRUE(log.contains("Refusing to write the file \"/etc/qv-escaped.log\""));

  vesk_ofstream throwing;
  // With exceptions switched on, a refusal throws as a failed open of a standard stream does.
  throwing.exceptions(std::ios::failbit);
  EXPECT_THROW(throwing.open("../escaped.log"), std::ios_base::failure);
}

TEST(VeskIfstream, SearchesPreferencesThenDataThenHere) {
  DataDirScope data;
  const std::string here = qvtest::makeTempDir("qvhere");
  WorkingDirScope cwd(here);
  // both.txt lies in all three places with a different text in each, so the text read tells which
  // place won. The other two names exist in one place only and show that the search goes on.
  qvtest::writeFile(qvtest::prefsDir() + "/both.txt", "prefs");
  qvtest::writeFile(data.dir + "/both.txt", "data");
  qvtest::writeFile(data.dir + "/data.txt", "data only");
  qvtest::writeFile(here + "/here.txt", "here only");
  qvtest::writeFile(here + "/both.txt", "here");

  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{"both.txt", "prefs"}, {"data.txt", "data only"}, {"here.txt", "here only"}};
  for (const Case& c : cases) {
    vesk_ifstream in(c.name);
    ASSERT_TRUE(in.is_open()) << c.name;
    EXPECT_EQ(readAll(in), c.text) << c.name;
  }
  vesk_ifstream missing("missing.txt");
  EXPECT_TRUE(missing.fail());
  EXPECT_FALSE(missing.is_open());

  // Reopening closes first and clears the failure of the last search.
  missing.open(std::string("data.txt"));
  ASSERT_TRUE(missing.is_open());
  EXPECT_EQ(readAll(missing), "data only");
  missing.open("here.txt", std::ios::binary);
  ASSERT_TRUE(missing.is_open());
  EXPECT_EQ(readAll(missing), "here only");
}

TEST(VeskIfstream, AbsoluteAndRefusedNames) {
  qvtest::LogCapture log("e");
  const std::string dir = qvtest::makeTempDir();
  qvtest::writeFile(dir + "/abs.txt", "absolute");
  vesk_ifstream in(dir + "/abs.txt");
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(readAll(in), "absolute");

  // The file exists just outside the preferences directory, so the failure below comes from the
  // refusal and not from a missing file.
  qvtest::writeFile(qvtest::homeDir() + "/.vesk/outside.txt", "outside");
  for (const char* name : {"../outside.txt", "/etc/passwd", ""}) {
    vesk_ifstream refused(name);
    EXPECT_TRUE(refused.fail()) << name;
    EXPECT_FALSE(refused.is_open()) << name;
  }
  EXPECT_TRUE(log.contains("Refusing to read the file \"../outside.txt\": the name leaves the game's folders."));
}
