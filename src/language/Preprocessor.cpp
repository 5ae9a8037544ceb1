#include "language/Preprocessor.h"

#include "assets/ReadCandidates.h"
#include "language/ICECompiler.h"
#include "language/ICEParser.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_ifstream.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const char kIncludeDirectory[] = "/include/";
const char kDirectiveMark = '#';
const char kOutputWord[] = "output";
// What may stand between the directive's words.
const char kSeparators[] = " \t#<>";
// The blanks the lexer passes over before a line's first token, and those
// it allows between the mark and the directive's word.
const char kLeadingBlanks[] = " \t\r\f\v";
const char kMarkBlanks[] = " \t";

// The output directive: its mark first on the line (after blanks), the word
// "output" as a word of its own, then the folder as the next word. A line
// whose first word merely reads "output" (an assignment, a comment's text)
// is program text and chooses nothing.
bool readOutputDirective(const std::string& line, std::string& directory) {
  size_t at = line.find_first_not_of(kLeadingBlanks);
  if (at == std::string::npos || line[at] != kDirectiveMark) return false;
  at = line.find_first_not_of(kMarkBlanks, at + 1);
  const size_t wordLength = sizeof kOutputWord - 1;
  if (at == std::string::npos || line.compare(at, wordLength, kOutputWord) != 0) return false;
  at += wordLength;
  if (at < line.size() && std::string(kSeparators).find(line[at]) == std::string::npos) return false;
  std::vector<std::string> words;
  tokenize(line.substr(at), kSeparators, words);
  if (words.empty()) return false;
  directory = words[0];
  return true;
}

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
  std::string directory;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line end written as CR LF
    if (readOutputDirective(line, directory)) ICEParser::getInstance()->setOutputDirectory(directory);
  }
  if (in.bad()) notFound(found);
  return found;
}
