/*
 * Parses an event-map text file line by line and inserts its bindings in the map's key table. load
 * opens the file and looks for binding lines; parseBinding then reads on from the same file
 * position through the closing brace, so load resumes at the line after it. Both draw on nextLine,
 * which cuts line ends, joins the pieces of a long line and keeps the line count that report
 * prints. readEventLine turns one body line into an event and uses no object state.
 */
#include "event/ParseEMap.h"

#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBindingLine = "Binding";
constexpr const char* kOpenLine = "{";
constexpr const char* kCloseLine = "}";
constexpr const char* kFieldSeparators = " \t\v\f";

// A run of separators counts as one and blanks at either end are dropped, so no field is ever
// empty. CR and LF need no place among the separators for lines from nextLine, which has already
// cut them off.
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
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long long read = std::strtoll(text.c_str(), &end, 10);
  // The end check refuses trailing text such as "12x"; the range check refuses 2147483648, which a
  // long long holds without an error.
  if (errno != 0 || end != text.c_str() + text.size() || read < INT32_MIN || read > INT32_MAX) return false;
  value = static_cast<int32_t>(read);
  return true;
}

bool readFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  // "0.5x" stops at the x and is refused, leaving value untouched.
  if (end != text.c_str() + text.size()) return false;
  value = read;
  return true;
}

// A lone quote passes, being both the first and the last character.
bool isQuoted(const std::string& field) { return !field.empty() && field.front() == '"' && field.back() == '"'; }

// The text between the quotes; a lone quote is the empty text.
std::string unquote(const std::string& field) {
  return field.size() < 2 ? std::string() : field.substr(1, field.size() - 2);
}

// eventTypeFromName gives EvNop for a word it does not know, so Nop's own name has to be compared
// separately.
bool isTypeName(const std::string& word) { return word == eventTypeName(EvNop) || eventTypeFromName(word) != EvNop; }

}  // namespace

void ParseEMap::load(const std::string& fileName, event::EventMap& map) {
  mFileName = fileName;
  mLineNumber = 0;
  std::string line;
  // An empty file is caught by its first read, as not every handle knows
  // its end before reading.
  LineResult result = LineResult::End;
  if (mFile.open(fileName) && !mFile.eof()) result = nextLine(line);
  if (result == LineResult::End) {
    ErrorLog::printError("ParseEMap::load failure: %s Not a valid file name.  Do you have the right path?\n",
                         fileName.c_str());
    mFile.close();
    return;
  }
  // A first line that was skipped as too long still lets the loop run. Control lines must match
  // exactly, without blanks around them; other lines outside a binding are passed over silently.
  for (; result != LineResult::End; result = nextLine(line)) {
    if (result == LineResult::Line && line == kBindingLine) parseBinding(map);
  }
  mFile.close();
}

void ParseEMap::parseBinding(event::EventMap& map) {
  Event pattern;
  EventContainer events;
  std::string line;
  std::string problem;
  // Kept because mLineNumber moves on with each line read, while the messages below name the line
  // where the binding began.
  const int bindingLine = mLineNumber;

  LineResult result;
  while ((result = nextLine(line)) != LineResult::End) {
    if (result != LineResult::Line) continue;
    if (line == kOpenLine) break;
    // The second "Binding" line starts no new binding: the search goes on, and the next "{" opens
    // one body for both.
    if (line == kBindingLine) {
      report("the binding of line " + std::to_string(bindingLine) + " has no \"{\" line before this binding");
    }
  }
  if (result == LineResult::End) {
    report("the binding of line " + std::to_string(bindingLine) + " has no \"{\" line");
    map.getKeyTable().insert(pattern, events);
    return;
  }

  bool havePattern = false;
  // The end of the file closes the body just as "}" does, and what was read up to there is
  // inserted.
  while ((result = nextLine(line)) != LineResult::End) {
    if (result == LineResult::Skipped) continue;
    if (line == kCloseLine) break;
    Event read;
    const bool isEvent = readEventLine(line, read, problem);
    // An event that comes with a problem is one of unknown type, which is kept as Nop, so the
    // message must not say it was skipped.
    if (!problem.empty()) report(isEvent ? problem : problem + "; line skipped");
    if (!isEvent) continue;
    // The first line that reads as a whole event becomes the pattern; comments and refused lines
    // before it do not take that place.
    if (havePattern) {
      events.push_back(read);
    } else {
      pattern = read;
      havePattern = true;
    }
  }
  map.getKeyTable().insert(pattern, events);
}

// The checks run from field count to numbers to quotes. Until the numbers have passed, a failure
// is reported only if the first word is a type name, so an ordinary comment line stays silent.
bool ParseEMap::readEventLine(const std::string& line, Event& event, std::string& problem) {
  problem.clear();
  const std::vector<std::string> fields = splitFields(line);
  if (fields.empty()) return false;
  const bool attempt = isTypeName(fields[0]);
  // Fields after the tenth are ignored.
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
  // The indexes are field positions counted from 0, the type name being 0. Checking stops at the
  // first bad field, which is the one the message names.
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
  // The one case where problem is set and the result is still true.
  if (read.type == EvNop && !attempt) problem = "unknown event type \"" + fields[0] + "\", read as Nop";
  read.time = Event::kNoTime;
  // The caller's event is written only here, so a refused line leaves it unchanged.
  event = std::move(read);
  return true;
}

ParseEMap::LineResult ParseEMap::nextLine(std::string& line) {
  line.clear();
  char buffer[kLineBufferSize];
  if (mFile.getline(buffer, kLineBufferSize) < 0) return LineResult::End;
  ++mLineNumber;
  // A line longer than the buffer arrives in pieces: they are read up to
  // its line feed, so that its tail is never taken for a line of its own.
  bool cut = false;  // the text ends at the first CR or LF
  bool tooLong = false;
  for (;;) {
    const size_t length = std::strlen(buffer);
    for (size_t k = 0; k < length && !cut; ++k) {
      const char c = buffer[k];
      if (c == '\r' || c == '\n') {
        cut = true;
      } else if (line.size() < kMaxLineLength) {
        line.push_back(c);
      } else {
        tooLong = true;
      }
    }
    const bool lineEnded = length > 0 && buffer[length - 1] == '\n';
    // A piece that fills the buffer without a line feed has more to come. A line of 127 characters
    // takes a second read that brings only its line feed and is kept; with 128 characters the
    // second read brings one too many, and the line is skipped.
    if (lineEnded || length < kMaxLineLength) break;
    // The end of the file after at least one piece still yields the line; the next call returns
    // End.
    if (mFile.getline(buffer, kLineBufferSize) < 0) break;
  }
  if (tooLong) {
    report("line longer than " + std::to_string(kMaxLineLength) + " characters; line skipped");
    line.clear();
    return LineResult::Skipped;
  }
  return LineResult::Line;
}

void ParseEMap::report(const std::string& problem) const {
  ErrorLog::printError("ParseEMap: %s line %d: %s\n", mFileName.c_str(), mLineNumber, problem.c_str());
}
