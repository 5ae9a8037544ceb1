/*
 * Turns a file name into the full paths to try, in search order, and finds the first that can be
 * statted.
 */
#include "assets/ReadCandidates.h"

#include "util/linux/vesk_paths.h"

#include <cerrno>

std::vector<std::string> readCandidates(const std::string& path) {
  if (!path.empty() && path[0] == '/') return {path};
  std::vector<std::string> candidates;
  // A directory not known yet is skipped rather than read from the root.
  for (const char* base : {vesk_getprefsdir(), vesk_getdatadir(), "."}) {
    if (base[0] != '\0') candidates.push_back(std::string(base) + "/" + path);
  }
  return candidates;
}

bool statReadCandidate(const std::string& path, std::string& found, struct stat& info, int& error) {
  error = ENOENT;
  for (const std::string& candidate : readCandidates(path)) {
    if (::stat(candidate.c_str(), &info) == 0) {
      found = candidate;
      return true;
    }
    // Each failure overwrites the one before. For a relative path the working directory comes
    // last, so its errno is the one reported.
    error = errno;
  }
  return false;
}

std::string prefsPath(const std::string& name) { return std::string(vesk_getprefsdir()) + "/" + name; }
