#include "assets/ReadCandidates.h"

#include "util/linux/vesk_paths.h"

#include <cerrno>

std::vector<std::string> readCandidates(const std::string& path) {
  if (!path.empty() && path[0] == '/') return {path};
  return {std::string(vesk_getprefsdir()) + "/" + path, std::string(vesk_getdatadir()) + "/" + path, "./" + path};
}

bool statReadCandidate(const std::string& path, std::string& found, struct stat& info, int& error) {
  error = ENOENT;
  for (const std::string& candidate : readCandidates(path)) {
    if (::stat(candidate.c_str(), &info) == 0) {
      found = candidate;
      return true;
    }
    error = errno;
  }
  return false;
}

std::string prefsPath(const std::string& name) { return std::string(vesk_getprefsdir()) + "/" + name; }
