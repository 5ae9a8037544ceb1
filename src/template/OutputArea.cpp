// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "template/OutputArea.h"

#include "template/CallFrame.h"
#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/Streams.h"
#include "template/TemplateHost.h"
#include "template/ValuePrinter.h"
#include "template/ValueStack.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace kint {

namespace {

constexpr std::ios::openmode kNewFileMode = std::ios::in | std::ios::out | std::ios::trunc;
constexpr std::ios::openmode kAppendMode = std::ios::in | std::ios::app;
constexpr std::ios::openmode kReadMode = std::ios::in;
constexpr const char* kBufferFileStem = "/quintaver-area-XXXXXX";

OutputArea* gAreas = nullptr;
OutputArea* gCurrent = nullptr;
// The last character a string value wrote; a carriage return in a string
// ends the line only when this is not already a line feed.
char gLastCharacter = '\n';

CleanupOutputAreas gCleanupOutputAreas;

long numberOf(const OutputArea* area) {
  return static_cast<long>(area->mNumber);
}

std::string bufferFileTemplate() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || directory[0] == '\0') directory = P_tmpdir;
  return std::string(directory) + kBufferFileStem;
}

// Opens the area's buffer file with its open mode, making the file first
// when it does not exist yet. Returns 0 or the system's error number.
int tryOpen(OutputArea* area) {
  if (area->mFileName.empty()) {
    std::string path = bufferFileTemplate();
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    errno = 0;
    int descriptor = mkstemp(name.data());
    if (descriptor < 0) return errno != 0 ? errno : EIO;
    close(descriptor);
    area->mFileName = name.data();
  }
  std::fstream& file = *area->mFileStream;
  if (file.is_open()) file.close();
  file.clear();
  errno = 0;
  file.open(area->mFileName, area->mOpenMode);
  if (!file.is_open()) return errno != 0 ? errno : EIO;
  return 0;
}

// The first other buffered area whose file is open, never area 0.
OutputArea* areaToClose(const OutputArea* except) {
  for (OutputArea* area = gAreas; area != nullptr; area = area->mNext) {
    if (area->mNumber != 0 && area != except && area->mStream != nullptr) return area;
  }
  return nullptr;
}

void destroyArea(OutputArea* area) {
  if (area == gCurrent) gCurrent = nullptr;
  area->mFileStream.reset();
  if (!area->mFileName.empty()) std::remove(area->mFileName.c_str());
  delete area;
}

// Appends a buffered area's file to the output stream.
void copyArea(OutputArea* area) {
  if (area->mFileStream == nullptr) return;  // never written
  std::fstream& file = *area->mFileStream;
  if (area->mStream != nullptr) {
    file.flush();
    file.clear();
    file.seekg(0);
  } else {
    area->mOpenMode = kReadMode;
    openAreaFile(area);
  }
  std::ostream& out = outputStream();
  std::string line;
  while (std::getline(file, line)) {
    out << line;
    if (!file.eof()) out << '\n';
    if (out.fail()) executeError("output file is full");
  }
  file.close();
  area->mStream = nullptr;
}

void writeString(const Object* string) {
  const char* bytes = string->mB.mBytes;
  uint32_t length = string->mA.mLength;
  uint32_t runStart = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (bytes[i] != '\r') {
      gLastCharacter = bytes[i];
      continue;
    }
    writeOutput(i - runStart, bytes + runStart);
    runStart = i + 1;
    if (gLastCharacter != '\n') {
      writeOutput(1, "\n");
      gLastCharacter = '\n';
    }
  }
  writeOutput(length - runStart, bytes + runStart);
}

void writeText(const char* text) {
  writeOutput(std::strlen(text), text);
}

Object* breaklineInForce() {
  TemplateHost* host = TemplateHost::installed();
  return host != nullptr ? host->currentBreakline() : nullptr;
}

// A value at the given depth of the value being generated.
void writeValueAt(Object* value, int depth) {
  if (depth > kMaxValueDepth) executeError("value nested more than %d deep cannot be generated", kMaxValueDepth);
  value = dereference(value);
  switch (kindOf(value)) {
    case KindNil:
      return;
    case KindInteger: {
      char text[kTextBufferSize];
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value->mA.mInteger));
      writeText(text);
      return;
    }
    case KindString:
      writeString(value);
      return;
    case KindRange:
      writeValueAt(value->mA.mObject, depth + 1);
      if (value->mA.mObject != nullptr && value->mB.mObject != nullptr) writeText(" .. ");
      writeValueAt(value->mB.mObject, depth + 1);
      return;
    case KindList: {
      writeText("(");
      Object* cell = value;
      while (isList(cell)) {
        if (cell->mA.mObject != nullptr) {
          writeValueAt(cell->mA.mObject, depth + 1);
          writeText(" => ");
        }
        writeValueAt(cell->mB.mObject, depth + 1);
        cell = cell->mC;
        if (cell != nullptr) writeText(", ");
      }
      // A list joined onto a value that is not a list ends in that value.
      if (cell != nullptr) writeValueAt(cell, depth + 1);
      writeText(")");
      return;
    }
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "<<bad object (%u,%u)>>", kindOf(value), symbolTypeOf(value));
      writeText(text);
      return;
    }
  }
}

}  // namespace

void writeValue(Object* value) {
  writeValueAt(value, 1);
}

void writeOutput(size_t length, const char* bytes) {
  if (length == 0) return;
  OutputArea* area = currentArea();
  area->mPending.append(bytes, length);
  if (std::memchr(bytes, '\n', length) == nullptr) return;
  size_t end = area->mPending.rfind('\n') + 1;
  if (breaklineInForce() == nullptr) {
    writeRaw(end, area->mPending.data());
    area->mPending.erase(0, end);
    return;
  }
  // The breakline function may write to this or any other area while it
  // runs, so the complete lines leave the pending text first.
  std::string lines = area->mPending.substr(0, end);
  area->mPending.erase(0, end);
  for (size_t start = 0; start < lines.size();) {
    size_t stop = lines.find('\n', start) + 1;
    emitLine(stop - start, lines.data() + start);
    start = stop;
  }
}

void emitLine(size_t length, const char* bytes) {
  Object* breakline = breaklineInForce();
  if (breakline == nullptr) {
    writeRaw(length, bytes);
    return;
  }
  push(get_list(nullptr, makeString(length, bytes), nullptr));
  callFunction(breakline);
  popo();
}

void writeRaw(size_t length, const char* bytes) {
  OutputArea* area = currentArea();
  if (area->mStream == nullptr) openAreaFile(area);
  area->mStream->write(bytes, static_cast<std::streamsize>(length));
  if (area->mStream->fail()) executeError("area %ld buffer file is full", numberOf(area));
}

OutputArea* currentArea() {
  if (gCurrent == nullptr) selectArea(0);
  return gCurrent;
}

int32_t selectArea(int32_t number) {
  int32_t previous = gCurrent != nullptr ? gCurrent->mNumber : -1;
  if (number == -1) return previous;
  OutputArea** link = &gAreas;
  while (*link != nullptr && (*link)->mNumber < number) link = &(*link)->mNext;
  if (*link != nullptr && (*link)->mNumber == number) {
    gCurrent = *link;
    return previous;
  }
  OutputArea* area = new OutputArea{*link, number, std::string(), nullptr, nullptr, kNewFileMode, std::string()};
  if (number == 0) {
    area->mStream = &outputStream();
    area->mOpenMode = std::ios::openmode();
  }
  *link = area;
  gCurrent = area;
  return previous;
}

void openAreaFile(OutputArea* area) {
  if (area->mFileStream == nullptr) {
    area->mFileStream.reset(new (std::nothrow) std::fstream);
    if (area->mFileStream == nullptr) executeError("can't make fstream for area %ld", numberOf(area));
  }
  int failure = tryOpen(area);
  if (failure == EMFILE || failure == ENFILE) {
    OutputArea* other = areaToClose(area);
    if (other == nullptr) {
      executeError("too many files open; can't open buffer file for area %ld", numberOf(area));
    }
    bool failed = other->mFileStream->fail();
    other->mFileStream->close();
    failed = failed || other->mFileStream->fail();
    other->mStream = nullptr;
    other->mOpenMode = kAppendMode;  // its next write reopens it and goes on at its end
    if (failed) executeError("area %ld buffer file is full (fclose)", numberOf(other));
    if (tryOpen(area) != 0) {
      executeError("area %ld buffer file open failed even after closing area %ld", numberOf(area),
                   numberOf(other));
    }
  } else if (failure != 0) {
    executeError("cannot open buffer file for area %ld", numberOf(area));
  }
  area->mStream = area->mFileStream.get();
}

void flushAreas() {
  OutputArea** link = &gAreas;
  while (*link != nullptr) {
    OutputArea* area = *link;
    gCurrent = area;
    if (!area->mPending.empty()) {
      std::string pending;
      pending.swap(area->mPending);
      writeRaw(pending.size(), pending.data());  // not through the breakline function
    }
    if (area->mNumber == 0) {
      link = &area->mNext;
      continue;
    }
    copyArea(area);
    *link = area->mNext;
    destroyArea(area);
  }
  gCurrent = nullptr;
}

size_t areaCount() {
  size_t count = 0;
  for (const OutputArea* area = gAreas; area != nullptr; area = area->mNext) ++count;
  return count;
}

void CleanupOutputAreas::run() {
  while (gAreas != nullptr) {
    OutputArea* area = gAreas;
    gAreas = area->mNext;
    destroyArea(area);
  }
  gCurrent = nullptr;
  gLastCharacter = '\n';  // every run starts at the beginning of a line
}

}  // namespace kint
