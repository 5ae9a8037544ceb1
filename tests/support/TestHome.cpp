/*
 * Keeps the current test's home and preferences paths and the list of temporary directories made
 * during it, all as globals of the process. makeTempDir() records each directory it makes;
 * endTestHome() deletes the recorded trees and clears the paths. beginTestHome() only stores its
 * arguments, so a home is removed with the rest only if it came from makeTempDir().
 */
#include "support/TestHome.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvtest {
namespace {

std::string gHome;
std::string gPrefs;
std::vector<std::string> gTempDirs;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

const std::string& homeDir() { return gHome; }
const std::string& prefsDir() { return gPrefs; }

std::string makeTempDir(const std::string& stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  // mkdtemp() writes the chosen name over the X's, so it needs a writable, zero-terminated buffer.
  // A failure records nothing and returns an empty string.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return std::string();
  gTempDirs.emplace_back(buffer.data());
  return gTempDirs.back();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  return static_cast<bool>(out);
}

bool fileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::string sourceDir() {
  const char* dir = std::getenv("QV_SOURCE_DIR");
  return dir ? dir : QV_DEFAULT_SOURCE_DIR;
}

std::string gameDir() {
  const char* dir = std::getenv("QV_GAME_DIR");
  return dir ? dir : QV_DEFAULT_GAME_DIR;
}

// Used by the test main around every test.
void beginTestHome(const std::string& home, const std::string& prefs) {
  gHome = home;
  gPrefs = prefs;
}

void endTestHome() {
  // FTW_DEPTH visits a directory after its contents, since remove() takes only empty directories;
  // FTW_PHYS keeps the walk from following links out of the tree.
  for (const std::string& dir : gTempDirs) nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  gTempDirs.clear();
  gHome.clear();
  gPrefs.clear();
}

}  // namespace qvtest
