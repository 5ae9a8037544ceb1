// Compiled alone: its isFile() has the name of another file's helper here.
#include "language/VMFClassFile.h"

#include "assets/PackedFile.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"

#include <sys/stat.h>

namespace {

// The leading-dot test also refuses "." and "..".
bool plainFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
}

// Compares whole components: "a/../b" is refused, "a..b" is not.
bool staysInside(const std::string& directory) {
  std::vector<std::string> parts;
  tokenize(directory, "/\\", parts);
  for (const std::string& part : parts) {
    if (part == "..") return false;
  }
  return true;
}

// stat follows links, so a link to a regular file counts; a directory or a missing path does not.
bool isFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool openClassFile(const std::string& fileName, const std::vector<std::string>& directories, PackedFile& file) {
  if (!plainFileName(fileName)) return false;
  const char* prefs = vesk_getprefsdir();
  for (const std::string& directory : directories) {
    if (!staysInside(directory)) continue;
    if (prefs && *prefs) {
      std::string own = std::string(prefs) + "/" + directory + fileName;
      // A file that exists but does not open falls through to the game file.
      if (isFile(own) && file.open(own, true)) return true;
    }
    // An absolute directory is tried only below the preferences directory, never as a game path.
    if (directory[0] != '/' && file.open(directory + fileName, false)) return true;
  }
  return false;
}
