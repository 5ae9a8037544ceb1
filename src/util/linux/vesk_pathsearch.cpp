/*
 * Looks for an executable along PATH; vesk_findinpath turns the search into a yes or no and
 * supplies the home directory.
 */
#include "util/linux/vesk_pathsearch.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Shorter element rests (".", "", "/") add nothing before "./".
constexpr size_t kMinElementRest = 2;

}  // namespace

bool vesk_searchpath(const char* program, const char* home, std::string& out) {
  const std::string name = program ? program : "";
  const char* pathEnv = std::getenv("PATH");
  const std::string path = pathEnv ? pathEnv : "";
  size_t start = 0;
  while (true) {
    const size_t end = path.find(':', start);
    std::string element = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate;
    if (!element.empty() && element[0] == '~') {
      candidate = home ? home : "";
      element.erase(0, 1);
    }
    if (element.size() >= kMinElementRest) candidate += element + "/";
    // With home "/home/me", the element "~/bin" gives "/home/me/bin/./game". An empty element
    // gives "./game", in the working directory.
    candidate += "./" + name;
    out = candidate;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    // Tested after the attempt, so the last element is tried too, and an empty PATH still gets one
    // try.
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

int vesk_findinpath(const char* program) {
  if (program == nullptr || program[0] == '\0') return 0;
  const char* home = std::getenv("HOME");
  std::string found;
  return vesk_searchpath(program, home ? home : ".", found) ? 1 : 0;
}
