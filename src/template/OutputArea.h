#ifndef QV_TEMPLATE_OUTPUTAREA_H
#define QV_TEMPLATE_OUTPUTAREA_H

#include "template/Cleanup.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

namespace kint {

struct Object;

// A numbered place that generated text goes to. Area 0 is the run's output
// stream itself; every other area collects its text in a temporary buffer
// file, and at the end of a successful run the areas are appended to the
// output stream in ascending order of number.
struct OutputArea {
  OutputArea* mNext;                         // the list is sorted by number
  int32_t mNumber;
  std::string mFileName;                     // empty until the buffer file exists
  std::ostream* mStream;                     // where bytes go; null while the file is closed
  std::unique_ptr<std::fstream> mFileStream; // the buffer file (read and write)
  std::ios::openmode mOpenMode;              // for the next opening of the buffer file
  std::string mPending;                      // written since the last line end
};

// Writes a value the way GEN does: nil nothing, integers in decimal, strings
// byte by byte (a carriage return ends the line unless the last character
// written by a string already did), ranges and lists in their output form.
void writeValue(Object* value);
// Generated text, through the line handling: every complete line goes to
// the breakline function in force, or else to the area.
void writeOutput(size_t length, const char* bytes);
// One complete line, with its line feed.
void emitLine(size_t length, const char* bytes);
// Straight to the current area's stream, without line handling.
void writeRaw(size_t length, const char* bytes);

// The current area; area 0 becomes current when none is.
OutputArea* currentArea();
// Makes an area current, creating it when needed, and returns the number
// of the area that was current before (-1 for none). -1 only asks.
int32_t selectArea(int32_t number);
void openAreaFile(OutputArea* area);
// The end-of-run copy of the buffered areas to the output stream.
void flushAreas();
// How many areas exist (a check for tests and maintainers).
size_t areaCount();

// Releases every area after each run, deleting buffer files that a failed
// run left behind.
class CleanupOutputAreas : public Cleanup<kRunCleanups> {
public:
  void run() override;
};

}  // namespace kint

#endif
