#include "app/FatalErrorDisplay.h"

#include "app/GLDisplayManager.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
// Rebuilt by every report, kept so a debugger can look at the last one.
std::string sFatalMessage;
}  // namespace

std::string fatalMessage(const char* file, int line, const std::string& condition) {
  std::string message;
  if (file != nullptr) {
    message = "File: " + std::string(file) + "\r\nLine: " + std::to_string(line) + "\r\n";
  } else {
    message = "Quintaver error:\r\n";
  }
  message += condition;
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

void displayAssert(const char* file, int line, const std::string& condition) {
  const bool* debugger = namedFlags().find("isDebuggerPresent");
  if (debugger != nullptr && *debugger) std::raise(SIGTRAP);
  sFatalMessage = fatalMessage(file, line, condition);
  if (ErrorLog::isEnabled('V')) ErrorLog::printString("displayAssert: calling GLD::destroyWindow(true)");
  // The window goes first, so the message is not hidden behind a full-screen window.
  if (GLDisplayManager* display = GLDisplayManager::findInstance()) display->destroyWindow(true);
  std::fprintf(stderr, "Assert Failed: %s\n", sFatalMessage.c_str());
  std::fflush(stderr);
  std::abort();
}

void ignoreError(const std::string&) {}
