/*
 * Lays out the directories of one asset test and fills them with plain files, archives, chosen
 * timestamps and patched bytes. SetUp points the path lookup at a fresh data directory and reads
 * back both base directories, so a derived fixture calls it before it writes anything. The helpers
 * report trouble as test failures, not through their answers.
 */
#include "AssetFixture.h"

#include "pakbuild/PakWriter.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <utime.h>

namespace qvtest {

namespace {

const char* const kDataVariable = "QUINTAVER_DATA";

void makeFolders(const std::string& path) {
  // Starting at 1 passes over a leading slash: /a/b/c.txt makes /a and /a/b. Results are ignored
  // because a folder may already exist; a real failure shows when the file is written.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
}

}  // namespace

void AssetTest::SetUp() {
  mData = makeTempDir("qvdata");
  // Has to be set before vesk_initpaths runs. The assertion below confirms that the variable was
  // taken up.
  setenv(kDataVariable, mData.c_str(), 1);
  vesk_initpaths(vesk_getproductname());
  mPrefs = vesk_getprefsdir();
  ASSERT_EQ(std::string(vesk_getdatadir()), mData);
}

void AssetTest::TearDown() {
  // The next test's start sets the paths up afresh.
  unsetenv(kDataVariable);
}

std::string AssetTest::put(const std::string& base, const std::string& relative, const std::string& contents) {
  const std::string path = base + "/" + relative;
  makeFolders(path);
  EXPECT_TRUE(writeFile(path, contents)) << path;
  return path;
}

std::string AssetTest::putPak(const std::string& base, const std::string& relative, const PakMembers& members) {
  const std::string path = base + "/" + relative;
  makeFolders(path);
  PakWriter writer;
  std::string error;
  // Members go in as listed, and a name may occur twice.
  for (const auto& member : members) EXPECT_TRUE(writer.addFile(member.first, member.second, error)) << error;
  EXPECT_TRUE(writer.write(path, error)) << error;
  return path;
}

void AssetTest::setTime(const std::string& path, time_t time) {
  // Whole seconds, so two files can be given exactly equal times.
  struct utimbuf times = {time, time};
  EXPECT_EQ(utime(path.c_str(), &times), 0) << path;
}

void AssetTest::patch(const std::string& path, long offset, const std::string& bytes) {
  // A "w" mode would empty the file first.
  FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr) << path;
  std::fseek(file, offset, SEEK_SET);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void AssetTest::patch32(const std::string& path, long offset, int32_t value) {
  std::string bytes(4, '\0');
  // Lowest byte first whatever the host's order: 1000 (0x3E8) gives E8 03 00 00. The unsigned cast
  // lets negative values shift without sign extension, so -4 gives FC FF FF FF.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  patch(path, offset, bytes);
}

}  // namespace qvtest
