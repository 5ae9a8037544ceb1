/*
 * Decides whether a file name may be used, by checking where it points against a list of root
 * directories. Names are first cleaned as text, with ".." refused outright; absolute ones are then
 * compared with the roots both as written and with symbolic links resolved. Roots added at run
 * time are shared by the whole process and join the built-in ones on each check.
 */
#include "util/linux/vesk_filenames.h"

#include "util/linux/vesk_paths.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kNullDevice = "/dev/null";
const char* const kDefaultTempDir = "/tmp";

std::vector<std::string>& addedRoots() {
  static std::vector<std::string>* roots = new std::vector<std::string>;
  return *roots;
}

// Splits at "/" and drops empty and "." components; false when any
// component is "..".
bool splitName(const std::string& name, std::vector<std::string>& parts) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    // Steps past the slash: "a//./b" yields "a", an empty part, "." and "b", of which "a" and "b"
    // are kept.
    start = end + 1;
  }
  return true;
}

std::string joinParts(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

// The absolute path without "." components and repeated slashes; empty
// when it is not absolute or climbs with "..".
std::string lexical(const std::string& path) {
  std::vector<std::string> parts;
  if (path.empty() || path[0] != '/' || !splitName(path, parts)) return std::string();
  return joinParts(parts);
}

// Empty when realpath fails, for instance because the path does not exist; isInside then matches
// nothing.
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool isInside(const std::string& path, const std::string& root) {
  // A root of "/" (a program started there) would allow every path.
  if (path.empty() || root.empty() || root == "/") return false;
  // The character after the root must be a slash: under "/tmp", "/tmp/a" matches but "/tmpfile"
  // does not.
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

// Built anew for each check, so a changed working directory or TMPDIR takes effect at once. A
// TMPDIR that is not absolute gives way to the default.
std::vector<std::string> allowedRoots() {
  std::vector<std::string> roots = {vesk_getprefsdir(), vesk_getdatadir()};
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr) roots.emplace_back(cwd);
  const char* tmp = std::getenv("TMPDIR");
  roots.emplace_back(tmp && tmp[0] == '/' ? tmp : kDefaultTempDir);
  for (const std::string& root : addedRoots()) roots.push_back(root);
  return roots;
}

// The path with its directory resolved through symbolic links, so that a
// root reached through a link still matches.
std::string resolvedParent(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // Only the directory is resolved, so a file about to be created can be checked, though its
  // directory must exist.
  const std::string parent = resolved(slash == 0 ? "/" : path.substr(0, slash));
  if (parent.empty()) return std::string();
  // A parent of "/" is dropped because the rest starts with a slash: "/file" stays "/file" rather
  // than "//file".
  return (parent == "/" ? std::string() : parent) + path.substr(slash);
}

}  // namespace

int vesk_isallowedfilename(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  const std::string text = name;
  std::vector<std::string> parts;
  if (!splitName(text, parts)) return 0;
  // A relative name is not compared with the roots; it needs one real component, so "./" is
  // refused.
  if (text[0] != '/') return parts.empty() ? 0 : 1;
  const std::string path = lexical(text);
  if (path == kNullDevice) return 1;
  const std::string real = resolvedParent(path);
  for (const std::string& root : allowedRoots()) {
    const std::string plainRoot = lexical(root);
    const std::string realRoot = resolved(root);
    // A root that is a link matches in either spelling: if /tmp leads to /data/tmp, "/tmp/x" fits
    // the plain root and "/data/tmp/x" the resolved one.
    if (isInside(path, plainRoot) || isInside(path, realRoot) || isInside(real, realRoot)) return 1;
  }
  return 0;
}

int vesk_isprefsfilename(const char* name) {
  if (!vesk_isallowedfilename(name)) return 0;
  const std::string text = name;
  if (text[0] != '/') return 1;
  const std::string path = lexical(text);
  const std::string prefs = vesk_getprefsdir();
  const std::string real = resolvedParent(path);
  return isInside(path, lexical(prefs)) || isInside(real, resolved(prefs)) ? 1 : 0;
}

// The directory need not exist yet. It is stored cleaned, "/opt//game/." as "/opt/game"; "/" is
// accepted but matches nothing, as isInside rejects it.
int vesk_allowfileroot(const char* directory) {
  if (directory == nullptr || directory[0] != '/') return 0;
  const std::string root = lexical(directory);
  if (root.empty()) return 0;
  addedRoots().push_back(root);
  return 1;
}

void vesk_clearfileroots() { addedRoots().clear(); }
