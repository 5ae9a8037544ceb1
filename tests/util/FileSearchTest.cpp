/*
 * Checks the Windows-style file calls (searches, path splitting and joining, descriptors) and the
 * stack trace printer against real files and real addresses. The search tests share a fixture that
 * points the data directory at a fresh scratch folder, fills it and the preferences directory, and
 * compares the records that come back. Search handles outlive a single call, so the fixture closes
 * them after each test. The other tests need no fixture and call the functions directly.
 */
#include "support/TestHome.h"
#include "util/linux/ImageHelper.h"
#include "util/linux/io.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Searches over the test's preferences directory and a data directory of
// its own, named with glob characters so they must be taken literally.
class FileSearch : public testing::Test {
protected:
  std::string data;

  void SetUp() override {
    data = qvtest::makeTempDir("qv[data]*");
    setenv("QUINTAVER_DATA", data.c_str(), 1);
    // The variable has to be set before this call, which works out the data directory; the
    // assertion below stops the test if the folder was not taken up.
    vesk_initpaths("/proc/self/exe");
    ASSERT_EQ(std::string(vesk_getdatadir()), data);
  }
  void TearDown() override {
    // Tests may leave searches open, and a leftover handle would shift the numbers the next test
    // expects. Closing a handle that is not open is harmless and returns 0.
    for (int handle = 0; handle < kIoMaxSearches; ++handle) _findclose(handle);
    unsetenv("QUINTAVER_DATA");
    // Run again after the variable is gone, so that later tests do not keep this test's scratch
    // folder as their data directory.
    vesk_initpaths("/proc/self/exe");
  }

  static void put(const std::string& base, const std::string& name, const std::string& contents = "x") {
    std::string path = base + "/" + name;
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash);
    // Makes the parent folders one level at a time: for "textures/sub/deep.tga" first
    // base/textures, then base/textures/sub. A folder that exists already just makes mkdir fail,
    // which is ignored. For a name without a slash dir equals base, and the loop does not run.
    for (size_t at = base.size() + 1; at <= dir.size(); ++at) {
      if (at == dir.size() || dir[at] == '/') mkdir(dir.substr(0, at).c_str(), 0755);
    }
    qvtest::writeFile(path, contents);
  }

  // Every match of a search, as "name:size" (a trailing "/" for directories).
  static std::vector<std::string> findAll(const char* pattern) {
    std::vector<std::string> names;
    _finddata_t record;
    int handle = _findfirst(pattern, &record);
    // A search without a match gives no handle, so there is nothing to close and the list is
    // empty.
    if (handle < 0) return names;
    do {
      names.push_back(std::string(record.name) + (record.attrib & kIoDirectoryAttribute ? "/" : ":") +
                      std::to_string(record.size));
    } while (_findnext(handle, &record) == 0);
    _findclose(handle);
    return names;
  }
};

}  // namespace

TEST_F(FileSearch, MatchesOfThePreferencesComeBeforeThoseOfTheData) {
  put(data, "modules/b.pak", "bbbb");
  put(data, "modules/a.pak", "aa");
  put(data, "modules/readme.txt");
  put(qvtest::prefsDir(), "modules/b.pak", "b");
  // The preferences' b.pak (1 byte) leads although a.pak sorts before it; the data's files follow
  // in name order. The same name in both places is reported twice, not merged.
  EXPECT_EQ(findAll("modules/*.pak"), (std::vector<std::string>{"b.pak:1", "a.pak:2", "b.pak:4"}));
  EXPECT_EQ(findAll("modules/*.zip"), std::vector<std::string>{});
  EXPECT_EQ(findAll("/etc/*"), std::vector<std::string>{});  // patterns are relative to the bases

  put(data, "textures/sub/deep.tga");
  put(data, "textures/.hidden");
  // The leading "./" is accepted, and "*" passes over the name that starts with a dot, which
  // leaves only the folder.
  std::vector<std::string> textures = findAll("./textures/*");
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures[0].substr(0, 4), "sub/");  // a directory, with its size from the file system
}

TEST_F(FileSearch, TheRecordHoldsTimesAndTheName) {
  put(data, "one.txt", "12345");
  _finddata_t record;
  // Fills the record with junk first, so that the zeros expected below in attrib and time_create
  // can only come from the search itself.
  std::memset(&record, 0x55, sizeof record);
  int handle = _findfirst("one.*", &record);
  ASSERT_EQ(handle, 0);
  EXPECT_STREQ(record.name, "one.txt");
  EXPECT_EQ(record.attrib, 0u);
  EXPECT_EQ(record.time_create, 0);
  struct stat info;
  ASSERT_EQ(stat((data + "/one.txt").c_str(), &info), 0);
  EXPECT_EQ(record.time_write, static_cast<int32_t>(info.st_mtime));
  EXPECT_EQ(record.time_access, static_cast<int32_t>(info.st_atime));
  EXPECT_EQ(record.size, 5u);
  EXPECT_EQ(_findnext(handle, &record), -1);
  // Asking again after the end gives the same answer; the handle stays valid until it is closed.
  EXPECT_EQ(_findnext(handle, &record), -1);
  EXPECT_EQ(_findclose(handle), 0);
}

TEST_F(FileSearch, HandlesAreTakenLowestFirstAndAtMostTen) {
  put(data, "f.txt");
  _finddata_t record;
  EXPECT_EQ(_findfirst("f.txt", &record), 0);
  EXPECT_EQ(_findfirst("f.txt", &record), 1);
  EXPECT_EQ(_findfirst("nothing", &record), -1);  // takes no handle
  EXPECT_EQ(_findclose(0), 0);
  EXPECT_EQ(_findfirst("f.txt", &record), 0);
  // Handles 0 and 1 are in use here, so these searches take 2 up to the last one and fill the
  // table.
  for (int expected = 2; expected < kIoMaxSearches; ++expected) EXPECT_EQ(_findfirst("f.txt", &record), expected);
  EXPECT_EQ(_findfirst("f.txt", &record), -1);  // an eleventh search
  for (int handle = 0; handle < kIoMaxSearches; ++handle) _findclose(handle);
  EXPECT_EQ(_findfirst("f.txt", &record), 0);

  // Only handle 0 is open now: 5 is in range but closed, the others are out of range. _findnext
  // reports failure for them, while _findclose still returns 0.
  for (int bad : {-1, 5, 10, 1000}) {
    EXPECT_EQ(_findnext(bad, &record), -1) << bad;
    EXPECT_EQ(_findclose(bad), 0) << bad;
  }
}

TEST_F(FileSearch, AFileThatVanishedIsSkipped) {
  put(data, "a.txt");
  put(data, "b.txt");
  put(data, "c.txt");
  _finddata_t record;
  int handle = _findfirst("*.txt", &record);
  ASSERT_GE(handle, 0);
  EXPECT_STREQ(record.name, "a.txt");
  // Removed while the search is under way: the next record must be c.txt, neither a stale b.txt
  // nor an early end.
  ASSERT_EQ(unlink((data + "/b.txt").c_str()), 0);
  ASSERT_EQ(_findnext(handle, &record), 0);
  EXPECT_STREQ(record.name, "c.txt");
  EXPECT_EQ(_findnext(handle, &record), -1);
  _findclose(handle);
}

TEST(WindowsFileFunctions, PathsNumbersAndDescriptors) {
  struct MakeCase {
    const char* dir;
    const char* name;
    const char* ext;
    const char* result;
  } makes[] = {
      {"textures/", "wall", "tga", "textures/wall.tga"}, {"textures/", "wall", ".tga", "textures/wall.tga"},
      {nullptr, "wall", nullptr, "wall"},                 {"a/", nullptr, "", "a/."},
  };
  // The drive "C:" is dropped from each result. A dot is put before the extension unless it brings
  // its own; a null extension adds nothing, but an empty one still adds the dot, hence "a/.".
  for (const MakeCase& c : makes) {
    char out[kIoMaxPath] = "junk";
    _makepath(out, "C:", c.dir, c.name, c.ext);
    EXPECT_STREQ(out, c.result);
  }
  _makepath(nullptr, nullptr, "a/", "b", "c");

  char dir[kIoMaxDir], name[kIoMaxFileName], ext[kIoMaxExtension], drive[kIoMaxDrive] = "x";
  // The backslash comes back as a slash, only the last dot starts the extension, and the drive is
  // emptied.
  _splitpath("a\\b.c.d", drive, dir, name, ext);
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(dir, "a/");
  EXPECT_STREQ(name, "b.c");
  EXPECT_STREQ(ext, ".d");
  _splitpath("textures/wall.tga", nullptr, nullptr, nullptr, ext);
  EXPECT_STREQ(ext, ".tga");
  std::string longName(1000, 'n');
  _splitpath(("d/" + longName + ".e").c_str(), nullptr, dir, name, ext);
  // A name that is too long is cut to leave room for the terminator.
  EXPECT_EQ(std::string(name), longName.substr(0, kIoMaxFileName - 1));

  char number[16] = "junk";
  EXPECT_STREQ(_itoa(-1234, number, 10), "-1234");
  // Base 16 gives an empty string, not "ff".
  EXPECT_STREQ(_itoa(255, number, 16), "");

  EXPECT_EQ(charIndex("abcb", 'b'), 1);
  EXPECT_EQ(charIndex("abc", 'z'), -1);
  // The terminator counts as part of the text, so it is found at the length, 3.
  EXPECT_EQ(charIndex("abc", '\0'), 3);
  EXPECT_EQ(charIndex("", 'a'), -1);

  std::string path = qvtest::makeTempDir("qvio") + "/f";
  int fd = _open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(_write(fd, "hello", 5), 5);
  EXPECT_EQ(_filelength(fd), 5);
  char back[5];
  // The write left the position at 5, so without going back the read would find nothing.
  lseek(fd, 0, SEEK_SET);
  EXPECT_EQ(_read(fd, back, 5), 5);
  EXPECT_EQ(std::string(back, 5), "hello");
  EXPECT_EQ(_close(fd), 0);
  EXPECT_EQ(_filelength(fd), -1);
}

namespace {
// Kept out of line so that it has a frame and an address range of its own for the trace test to
// check.
__attribute__((noinline)) std::string traceFromHere() {
  std::ostringstream out;
  EXPECT_TRUE(ImageHelper::printStackTrace(out));
  return out.str();
}
}  // namespace

TEST(ImageHelperTrace, StartsAtTheCallerOfThePrinter) {
  std::string trace = traceFromHere();
  ASSERT_NE(trace.find(" -> "), std::string::npos) << trace;
  EXPECT_NE(trace.back(), ' ');
  // The first frame is a return address inside traceFromHere, the printer's
  // caller, written as "[0x...]" at the end of its symbol text.
  std::string first = trace.substr(0, trace.find(" -> "));
  size_t open = first.rfind("[0x");
  ASSERT_NE(open, std::string::npos) << first;
  // Parsing starts behind the bracket, at "0x", and stops by itself at the closing one.
  uintptr_t address = std::stoull(first.substr(open + 1), nullptr, 16);
  uintptr_t caller = reinterpret_cast<uintptr_t>(&traceFromHere);
  // A return address lies behind the call, so it is above the function's start; 4096 bytes is a
  // generous bound for so small a function.
  EXPECT_GT(address, caller) << first;
  EXPECT_LT(address, caller + 4096) << first;
}
