/*
 * Gives the process a scratch folder, points the game's paths and log into it or at nothing, and
 * keeps what the targets ask about afterwards. The first setUpProcess does the lasting set-up;
 * every call empties the list of error lines, which the log's hook fills while a reader runs. The
 * count of reached readers runs on over all inputs.
 */
#include "FuzzSupport.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace qvfuzz {

namespace {

void abortOnAssertion(const char* file, int line, const std::string& condition) {
  std::fprintf(stderr, "assertion fired at %s:%d: %s\n", file != nullptr ? file : "?", line, condition.c_str());
  std::abort();
}

size_t sReached = 0;
std::vector<std::string> sErrors;

void keepError(const std::string& text) { sErrors.push_back(text); }

void removeScratchFolder() {
  // The overload with an error code does not throw for a failed removal; an exception leaving an
  // exit handler would terminate the process.
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace

const std::string& scratchFolder() {
  static const std::string folder = [] {
    // mkdtemp replaces the six X's in this string itself, so after the call it holds the real
    // folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvfuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("qvfuzz: mkdtemp");
      std::abort();
    }
    return pattern;
  }();
  return folder;
}

void setUpProcess() {
  static bool done = false;
  // Stands before the early return, or later inputs would still see the error lines of earlier
  // ones.
  sErrors.clear();
  if (done) return;
  done = true;
  // Makes the folder's static string before the exit handler is registered. Exit undoes things in
  // reverse order, so the handler still finds the string alive.
  const std::string& folder = scratchFolder();
  std::atexit(&removeScratchFolder);
  const std::string home = folder + "/home";
  const std::string data = folder + "/data";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(data);
  setenv("HOME", home.c_str(), 1);
  // The data directory comes from <PRODUCT>_DATA, the product being this
  // process's name.
  setenv("QVFUZZ_DATA", data.c_str(), 1);
  vesk_initpaths("qvfuzz");
  // The game's program directory is its working directory.
  if (chdir(data.c_str()) != 0) {
    std::perror("qvfuzz: chdir");
    std::abort();
  }
  ErrorLog::setLogDirectory("/dev");
  ErrorLog::setLogName("null");
  ErrorLog::setFilter("e");
  ErrorLog::setSuspendFunction(&abortOnAssertion);
  ErrorLog::setErrorHook(&keepError);
}

void reachedReader() { ++sReached; }
size_t readerReachCount() { return sReached; }
size_t errorCount() { return sErrors.size(); }
bool errorLogged(const std::string& text) {
  // An empty text is found in any line, so it answers true as soon as one error was kept.
  for (const std::string& error : sErrors)
    if (error.find(text) != std::string::npos) return true;
  return false;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string writeScratchFile(const std::string& relative, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(scratchFolder()) / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only then.
  out.close();
  if (!out) {
    std::fprintf(stderr, "qvfuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

}  // namespace qvfuzz
