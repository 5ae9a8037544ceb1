#include "language/VMFClassFile.h"

#include "util/StringUtil.h"
#include "util/linux/vesk_paths.h"

namespace {

bool plainFileName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
}

bool staysInside(const std::string& directory) {
  std::vector<std::string> parts;
  tokenize(directory, "/\\", parts);
  for (const std::string& part : parts) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

bool openClassFile(const std::string& fileName, const std::vector<std::string>& directories, std::ifstream& in,
                   std::string& path) {
  if (!plainFileName(fileName)) return false;
  const char* roots[] = {vesk_getprefsdir(), vesk_getdatadir()};
  for (const std::string& directory : directories) {
    if (!staysInside(directory)) continue;
    for (const char* root : roots) {
      if (!root || !*root) continue;
      std::string candidate = std::string(root) + "/" + directory + fileName;
      in.open(candidate, std::ios::in | std::ios::binary);
      if (in.is_open()) {
        path = candidate;
        return true;
      }
      in.clear();
    }
  }
  return false;
}
