#ifndef QV_TEMPLATE_ERRORREPORT_H
#define QV_TEMPLATE_ERRORREPORT_H

#include "template/FormatArg.h"

#include <iosfwd>

namespace kint {

// The messages of the template language, all written to the error stream and
// ended with a line feed and a flush. Formats follow the C library's printf
// conversions over typed arguments, plus "%O", which prints a value in the
// text form of lists.
//
//   error           fatal: "kINTrOVASH error", then throws KintError
//   reportWarning   "kINTrOVASH warning"; goes on
//   compileError    "kINTrOVASH compile error" at the source position; leaves
//                   for the innermost catch point with code 1
//   compileWarning  "kINTrOVASH compile warning" at the source position
//   executeError    "kINTrOVASH execute error: "; leaves with code 2
//
// error and reportWarning add ":  " unless the format begins with ":" or a
// blank.
[[noreturn]] void errorWith(const char* format, FormatArgs args);
void reportWarningWith(const char* format, FormatArgs args);
[[noreturn]] void compileErrorWith(const char* format, FormatArgs args);
void compileWarningWith(const char* format, FormatArgs args);
[[noreturn]] void executeErrorWith(const char* format, FormatArgs args);
int printFormattedWith(std::ostream& stream, const char* format, FormatArgs args);

// Writes the formatted message; returns the number of characters written.
// Each conversion is formatted into a bounded buffer and cut to it.
int formatMessage(std::ostream& stream, const char* format, FormatArgs args);

// writeText returns -1 when the stream is in a failed state afterwards, else
// the text's length. writeCounted writes length bytes (a terminated text
// when length is -1) and returns the length.
int writeText(const char* text, std::ostream& stream);
int writeCounted(const char* bytes, int length, std::ostream& stream);

template <typename... Args>
[[noreturn]] void error(const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  errorWith(format, FormatArgs{list, sizeof...(Args)});
}

template <typename... Args>
void reportWarning(const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  reportWarningWith(format, FormatArgs{list, sizeof...(Args)});
}

template <typename... Args>
[[noreturn]] void compileError(const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  compileErrorWith(format, FormatArgs{list, sizeof...(Args)});
}

template <typename... Args>
void compileWarning(const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  compileWarningWith(format, FormatArgs{list, sizeof...(Args)});
}

template <typename... Args>
[[noreturn]] void executeError(const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  executeErrorWith(format, FormatArgs{list, sizeof...(Args)});
}

template <typename... Args>
int printFormatted(std::ostream& stream, const char* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return printFormattedWith(stream, format, FormatArgs{list, sizeof...(Args)});
}

}  // namespace kint

#endif
