#include "event/ParseEMap.h"

#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBindingLine = "Binding";
constexpr const char* kOpenLine = "{";
constexpr const char* kCloseLine = "}";
constexpr const char* kFieldSeparators = " \t\v\f";

std::unique_ptr<std::istream> openLooseFile(const std::string& name) {
  return std::make_unique<std::ifstream>(name, std::ios::in | std::ios::binary);
}

ParseEMap::Opener& installedOpener() {
  static ParseEMap::Opener opener;
  return opener;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = line.find_first_not_of(kFieldSeparators);
  while (start != std::string::npos) {
    const size_t end = line.find_first_of(kFieldSeparators, start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : line.find_first_not_of(kFieldSeparators, end);
  }
  return fields;
}

// A whole decimal integer that fits 32 bits.
bool readInt(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long read = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || read < INT32_MIN || read > INT32_MAX) return false;
  value = static_cast<int32_t>(read);
  return true;
}

bool readFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  value = read;
  return true;
}

bool isQuoted(const std::string& field) { return !field.empty() && field.front() == '"' && field.back() == '"'; }

// The text between the quotes; a lone quote is the empty text.
std::string unquote(const std::string& field) {
  return field.size() < 2 ? std::string() : field.substr(1, field.size() - 2);
}

bool isTypeName(const std::string& word) { return word == eventTypeName(EvNop) || eventTypeFromName(word) != EvNop; }

}  // namespace

ParseEMap::Opener ParseEMap::setOpener(Opener opener) {
  Opener previous = std::move(installedOpener());
  installedOpener() = std::move(opener);
  return previous;
}

void ParseEMap::load(const std::string& fileName, event::EventMap& map) {
  const Opener& opener = installedOpener();
  mFile = opener ? opener(fileName) : openLooseFile(fileName);
  mFileName = fileName;
  mLineNumber = 0;
  if (!mFile || !*mFile || mFile->peek() == std::char_traits<char>::eof()) {
    ErrorLog::printError("ParseEMap::load failure: %s Not a valid file name.  Do you have the right path?\n",
                         fileName.c_str());
    mFile.reset();
    return;
  }
  std::string line;
  for (LineResult result = nextLine(line); result != LineResult::End; result = nextLine(line)) {
    if (result == LineResult::Line && line == kBindingLine) parseBinding(map);
  }
  mFile.reset();
}

void ParseEMap::parseBinding(event::EventMap& map) {
  Event pattern;
  EventContainer events;
  std::string line;
  std::string problem;
  const int bindingLine = mLineNumber;

  LineResult result;
  while ((result = nextLine(line)) != LineResult::End) {
    if (result == LineResult::Line && line == kOpenLine) break;
  }
  if (result == LineResult::End) {
    report("the binding of line " + std::to_string(bindingLine) + " has no \"{\" line");
    map.getKeyTable().insert(pattern, events);
    return;
  }

  bool havePattern = false;
  while ((result = nextLine(line)) != LineResult::End) {
    if (result == LineResult::Skipped) continue;
    if (line == kCloseLine) break;
    Event read;
    const bool isEvent = readEventLine(line, read, problem);
    if (!problem.empty()) report(isEvent ? problem : problem + "; line skipped");
    if (!isEvent) continue;
    if (havePattern) {
      events.push_back(read);
    } else {
      pattern = read;
      havePattern = true;
    }
  }
  map.getKeyTable().insert(pattern, events);
}

bool ParseEMap::readEventLine(const std::string& line, Event& event, std::string& problem) {
  problem.clear();
  const std::vector<std::string> fields = splitFields(line);
  if (fields.empty()) return false;
  const bool attempt = isTypeName(fields[0]);
  if (fields.size() < static_cast<size_t>(kEventLineFields)) {
    if (attempt) {
      problem = "an event line needs " + std::to_string(kEventLineFields) + " fields, this one has " +
                std::to_string(fields.size());
    }
    return false;
  }

  Event read;
  struct IntField {
    size_t index;
    int32_t* value;
    const char* name;
  };
  const IntField ints[] = {{3, &read.x, "x"}, {4, &read.y, "y"}, {5, &read.mod, "mod"},
                           {6, &read.i, "i"}, {9, &read.mask, "mask"}};
  for (const IntField& field : ints) {
    if (!readInt(fields[field.index], *field.value)) {
      if (attempt) problem = std::string("field ") + field.name + " is not a 32-bit decimal integer";
      return false;
    }
  }
  if (!readFloat(fields[7], read.f)) {
    if (attempt) problem = "field f is not a number";
    return false;
  }

  // From here on the line has the shape of an event line, whatever its
  // first word: what is wrong with it is always said.
  struct TextField {
    size_t index;
    std::string* value;
    const char* name;
  };
  const TextField texts[] = {{1, &read.sender, "sender"}, {2, &read.target, "target"}, {8, &read.s, "s"}};
  for (const TextField& field : texts) {
    if (!isQuoted(fields[field.index])) {
      problem = std::string("field ") + field.name + " is not in double quotes";
      return false;
    }
    *field.value = unquote(fields[field.index]);
  }
  if (fields[0].size() > kMaxTypeNameLength) {
    problem = "the type name is longer than " + std::to_string(kMaxTypeNameLength) + " characters";
    return false;
  }
  read.type = eventTypeFromName(fields[0]);
  if (read.type == EvNop && !attempt) problem = "unknown event type \"" + fields[0] + "\", read as Nop";
  read.time = Event::kNoTime;
  event = std::move(read);
  return true;
}

ParseEMap::LineResult ParseEMap::nextLine(std::string& line) {
  line.clear();
  if (!mFile) return LineResult::End;
  std::istream& in = *mFile;
  bool readAny = false;
  bool cut = false;  // at the first CR or LF the line's text ends
  size_t length = 0;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    readAny = true;
    if (c == '\n') break;
    if (c == '\r') cut = true;
    if (cut) continue;
    if (++length <= kMaxLineLength) line.push_back(static_cast<char>(c));
  }
  if (!readAny) return LineResult::End;
  ++mLineNumber;
  if (length > kMaxLineLength) {
    report("line longer than " + std::to_string(kMaxLineLength) + " characters; line skipped");
    line.clear();
    return LineResult::Skipped;
  }
  return LineResult::Line;
}

void ParseEMap::report(const std::string& problem) const {
  ErrorLog::printError("ParseEMap: %s line %d: %s\n", mFileName.c_str(), mLineNumber, problem.c_str());
}
