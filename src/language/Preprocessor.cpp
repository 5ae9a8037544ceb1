#include "language/Preprocessor.h"

#include "assets/ReadCandidates.h"
#include "language/ICECompiler.h"
#include "language/ICEParser.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_ifstream.h"

#include <sys/stat.h>

#include <vector>

namespace {

const char kIncludeDirectory[] = "/include/";
const char kOutputWord[] = "output";
const char kSeparators[] = " \t#<>";
// Lines this short cannot hold the directive.
constexpr size_t kShortestDirective = 8;

bool isFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

[[noreturn]] void notFound(const std::string& path) {
  ErrorLog::printError("Preprocessor couldn't find '%s'\n", path.c_str());
  throw PreprocessorError(path);
}

}  // namespace

bool sourceFileExists(const std::string& path, std::string* found) {
  if (path.empty()) return false;
  for (const std::string& candidate : readCandidates(path)) {
    if (!isFile(candidate)) continue;
    if (found) *found = candidate;
    return true;
  }
  return false;
}

std::string preprocess(const char* sourcePath) {
  std::string path = sourcePath ? sourcePath : "";
  std::string found;
  if (!sourceFileExists(path, &found)) {
    std::vector<std::string> parts;
    splitPath(path, parts);
    parts[0].clear();
    parts[1] = ICECompiler::programDirectory() + kIncludeDirectory;
    path = joinStrings(parts, kNoSeparator);
    if (!sourceFileExists(path, &found)) notFound(path);
  }

  vesk_ifstream in(found);
  if (!in.good()) notFound(found);
  std::string line;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line end written as CR LF
    if (line.size() <= kShortestDirective) continue;
    tokenize(line, kSeparators, words);
    if (words.size() >= 2 && words[0] == kOutputWord) ICEParser::getInstance()->setOutputDirectory(words[1]);
  }
  if (in.bad()) notFound(found);
  return found;
}
