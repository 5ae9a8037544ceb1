// The built-ins for output, list files and diagnostics.
#include "template/BuiltinTable.h"

#include "template/BuiltinArguments.h"
#include "template/ErrorReport.h"
#include "template/OutputArea.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/TemplateRunner.h"
#include "template/ValuePrinter.h"
#include "template/ValueStack.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace kint {

namespace {

// Each name table ends with a null pointer, and its names must match the strings passed to value,
// integer and has below.
const char* const kLineParameter[] = {"line", nullptr};
const char* const kAreaParameter[] = {"area", nullptr};
const char* const kFilenameParameter[] = {"filename", nullptr};
const char* const kWritelistParameters[] = {"filename", "list", nullptr};
const char* const kLevelParameters[] = {"level", "message", nullptr};
const char* const kFlagParameter[] = {"flag", nullptr};

// Caps only the name quoted in an error message; the file itself is opened under its full name.
constexpr size_t kMaxReportedFileName = 127;
constexpr uint16_t kTraceLevelMask = 0xFFFF;

// Process-wide and not reset here, so numbering carries on for as long as the process runs.
int32_t gIndexCounter = 0;

std::string reportedName(const std::string& name) {
  return name.substr(0, kMaxReportedFileName);
}

// Raises the run level and writes the message under the heading.
void reportLevel(const char* heading) {
  BuiltinArguments arguments(kLevelParameters);
  int32_t level = arguments.integer("level");
  TextValue message(arguments.value("message"));
  // The level only goes up: with a run level of 8, a warning of level 4 leaves it at 8, though the
  // heading still says 4.
  if (level > runLevel()) setRunLevel(level);
  std::ostream& stream = errorStream();
  printFormatted(stream, heading, static_cast<long>(level));
  // Written by length and not through a format, so percent signs and zero bytes in the message
  // come out unchanged.
  stream.write(message.data(), static_cast<std::streamsize>(message.size()));
  stream << '\n' << std::flush;
}

}  // namespace

void builtinGen() {
  Ref arguments = popo();
  Object* value = dereference(arguments.get());
  // Stays null for an empty argument, so the result is then nil; otherwise the last value written
  // is also the result.
  Object* last = nullptr;
  if (isList(value)) {
    for (Object* cell = value; isList(cell); cell = cell->mC) {
      last = dereference(cell->mB.mObject);
      writeValue(last);
    }
  } else {
    writeValue(value);
    last = value;
  }
  push(last);
}

void builtinWrite() {
  BuiltinArguments arguments(kLineParameter);
  TextValue line(arguments.value("line"));
  writeRaw(line.size(), line.data());
  push(nullptr);
}

void builtinOutput() {
  BuiltinArguments arguments(kAreaParameter);
  // Without an area, -1 goes to selectArea, whose return value becomes the result in both cases.
  int32_t area = arguments.has("area") ? arguments.integer("area") : -1;
  push(makeInteger(selectArea(area)));
}

void builtinReadlist() {
  BuiltinArguments arguments(kFilenameParameter);
  std::string name = TextValue(arguments.value("filename")).str();
  Ref value = readListFile(name.c_str());
  push(value.get());
}

// The list goes to a temporary file beside the target, which replaces the
// target only when it was written whole.
void builtinWritelist() {
  BuiltinArguments arguments(kWritelistParameters);
  std::string name = TextValue(arguments.value("filename")).str();
  Object* list = arguments.value("list");
  Object* offending = nullptr;
  // Checked before any file is created, so a list that fails leaves both the target and its
  // directory untouched.
  if (!readsBack(list, &offending)) {
    executeError("list term name %O can't be read back; nothing written to \"%s\"", offending, reportedName(name));
  }
  // The process number keeps two processes writing the same target apart: "a.lst" in process 1234
  // uses "a.lst.tmp1234".
  std::string temporary = name + ".tmp" + std::to_string(static_cast<long>(getpid()));
  bool written = false;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (file.is_open()) {
      printValueIndented(list, file, 0);
      // Closing flushes the buffered rest, so a full disk may show up only here; fail() must be
      // asked after it.
      file.close();
      written = !file.fail();
    }
  }
  // The rename is tried only after a complete write; in either failure the temporary file is
  // removed before the error leaves.
  if (!written || std::rename(temporary.c_str(), name.c_str()) != 0) {
    std::remove(temporary.c_str());
    executeError("Can't write to file \"%s\"", reportedName(name));
  }
  push(nullptr);
}

void builtinWarning() {
  reportLevel("Level %ld warning: ");
  // The result is the run level after the warning, which may be higher than the level passed in.
  push(makeInteger(runLevel()));
}

void builtinAbort() {
  reportLevel("Level %ld error:   ");
  executeError("ABORT routine terminating processing");
}

void builtinTrace() {
  BuiltinArguments arguments(kFlagParameter);
  uint16_t previous = traceLevel();
  Object* flag = arguments.value("flag");
  uint16_t level = 0;
  if (kindOf(flag) == KindInteger) {
    // Only the low 16 bits count: 65537 gives level 1 and -1 gives 65535.
    level = static_cast<uint16_t>(static_cast<uint32_t>(flag->mA.mInteger) & kTraceLevelMask);
  } else {
    level = isFalse(flag) ? 0 : 1;
  }
  // The result is the level in force before this call, with nil standing for 0.
  push(previous != 0 ? makeInteger(previous) : nullptr);
  setTraceLevel(level);
}

void builtinSysndx() {
  // The argument list must be popped even though it is ignored, or it would stay on the stack
  // under the result.
  popo();
  push(makeInteger(gIndexCounter));
  // The value is pushed before the step, so the first call gives 0 and the second 1.
  gIndexCounter = wrapAdd(gIndexCounter, 1);
}

}  // namespace kint
