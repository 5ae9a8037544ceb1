#include "app/FatalErrorDisplay.h"

#include "util/NamedValueTable.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

void displayAssert(const char*, int, const std::string& condition) {
  const bool* debugger = namedFlags().find("isDebuggerPresent");
  if (debugger != nullptr && *debugger) std::raise(SIGTRAP);
  // The window is closed here once the display manager exists, so that the
  // message is not hidden behind a full-screen window.
  std::fprintf(stderr, "Assert Failed: %s\n", condition.c_str());
  std::fflush(stderr);
  std::abort();
}

void discardErrorText(const std::string&) {}
