/*
 * Reads a search path from the file, splits it into directories, keeps those that pass
 * isGameDirectory in their order and hands the joined rest to the code manager. readData returns
 * nullptr on success as well as on failure, so the result shows only in the manager's path and the
 * log.
 */
#include "vm/SearchPathReader.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/VmCodeManager.h"

#include <vector>

namespace {
const char* const kDirectorySeparators = "/\\";
}  // namespace

SearchPathReader::~SearchPathReader() = default;

bool SearchPathReader::isGameDirectory(const std::string& directory) {
  if (directory.empty()) return true;
  if (directory.find_first_of(kDirectorySeparators) == 0) return false;
  // Parts are compared whole: "maps/../x" fails at its second part, while "a..b" passes. A
  // trailing separator leaves an empty last part, which is accepted.
  size_t start = 0;
  for (;;) {
    const size_t end = directory.find_first_of(kDirectorySeparators, start);
    const std::string part = directory.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

ChuffObj* SearchPathReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readPath(in)) {
    if (ErrorLog::isEnabled('e'))
      ErrorLog::printString("SearchPathReader::readData(" + mCodeName + "): couldn't read chunk");
    // The manager's search path stays as it was when the chunk can't be read.
    return nullptr;
  }
  std::vector<std::string> directories;
  for (const std::string& directory : VmCodeManager::splitSearchPath(getPath())) {
    if (isGameDirectory(directory)) {
      directories.push_back(directory);
    } else if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("CORRUPTED ASSET?: SearchPathReader::readData(" + mCodeName + "): directory \"" +
                            directory + "\" leaves the game folders; ignored");
    }
  }
  VmCodeManager::getInstance().setSearchPath(joinStrings(directories, VmCodeManager::kSearchPathSeparator));
  return nullptr;
}
