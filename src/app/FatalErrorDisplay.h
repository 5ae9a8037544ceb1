#ifndef QV_APP_FATALERRORDISPLAY_H
#define QV_APP_FATALERRORDISPLAY_H

#include <string>

// The error log's suspend function in the running game: every failed
// assertion, after its report is in the log, ends the program here. Stops
// in the debugger first when the flag isDebuggerPresent is set, closes the
// window, prints "Assert Failed: <message>" on standard error and aborts.
[[noreturn]] void displayAssert(const char* file, int line, const std::string& condition);

// The message displayAssert prints: where the assertion failed (or
// "Quintaver error:" when no file is known) and the condition, without a
// trailing line feed.
std::string fatalMessage(const char* file, int line, const std::string& condition);

// The error log's error hook in the running game: error texts go only to
// the log and standard error.
void ignoreError(const std::string& errorText);

#endif
