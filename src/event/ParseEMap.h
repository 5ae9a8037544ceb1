#ifndef QV_EVENT_PARSEEMAP_H
#define QV_EVENT_PARSEEMAP_H

#include "assets/PackedFile.h"
#include "event/Event.h"

#include <string>

namespace event {
class EventMap;
}

// Reads an event-map file into the key table of an event map. The file is
// a list of bindings:
//
//   Binding
//   {
//   KeyPress "" "" 0 0 8 282 0.0 "" 8
//   TogglePause "" "" 0 0 0 0 0.0 "" 0
//   }
//
// The first event line of a body is the pattern, every later one an event it
// triggers. An event line holds ten fields: type name, "sender", "target",
// x, y, mod, i, f, "s", mask; quoted fields hold no blanks, "" is empty.
// Lines that are not control lines or event lines in their place are
// comments. The file is outside input: a line longer than kMaxLineLength,
// or a body line that starts with a type name but is not a whole event
// line, is reported with its line number and skipped; the lines after it
// still load. The file is a game file, found by its name relative to the
// program directory ("text/eventmap1.map").
class ParseEMap {
public:
  static constexpr int kLineBufferSize = 128;
  static constexpr size_t kMaxLineLength = kLineBufferSize - 1;
  static constexpr size_t kMaxTypeNameLength = 63;
  static constexpr int kEventLineFields = 10;

  ParseEMap() = default;
  ParseEMap(const ParseEMap&) = delete;
  ParseEMap& operator=(const ParseEMap&) = delete;

  // Adds the file's bindings to the map's key table. A missing or empty file
  // is reported and adds nothing.
  void load(const std::string& fileName, event::EventMap& map);
  // Reads one binding from the open file, right after its "Binding" line.
  void parseBinding(event::EventMap& map);

  // Reads one event line; false when the line is not a whole event line.
  // `problem` then says why, or stays empty for a line that is no attempt
  // at an event line (a comment).
  static bool readEventLine(const std::string& line, Event& event, std::string& problem);

private:
  enum class LineResult { End, Line, Skipped };

  LineResult nextLine(std::string& line);
  void report(const std::string& problem) const;

  PackedFile mFile;
  std::string mFileName;
  int mLineNumber = 0;
};

#endif
