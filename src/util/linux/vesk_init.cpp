/*
 * Runs the program's startup steps and handles its fatal signals. Startup drops privileges and
 * installs the handler before paths, profile and options are dealt with. On a first signal the
 * handler writes a report to standard error and, if it can, to a file in the preferences
 * directory, then runs the registered cleanup and ends the process. The flags and the report path
 * are globals, so a second signal raised during that work still finds what the first one left.
 */
#include "util/linux/vesk_init.h"
#include "util/linux/vesk_replacefile.h"

#include "util/linux/vesk_config.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_profile.h"
#include "util/linux/vesk_tools.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kStackTraceName = "stack-trace.txt";
constexpr int kCrashTextMax = 4095;
constexpr int kMaxStackFrames = 64;
constexpr int kSkippedFrames = 2;  // the handler itself and the signal frame
constexpr int kCaughtSignals[] = {SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};

VeskCleanupFunc gCleanup = nullptr;
// Set by the first signal and never cleared, since the handler ends the process.
volatile sig_atomic_t gInHandler = 0;
volatile sig_atomic_t gStartSupport = 0;
char gStackTracePath[4096 + 32];  // empty unless the report file was written
int gPrivilegeCount = 0;

// A write may take only part of the text, so the rest is sent in further rounds; an error or a
// zero count drops what is left.
void writeText(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void printVersionLines(int fd) {
  vesk_crashprint(fd, "%s\n", vesk_getfullversion());
  vesk_crashprint(fd, kVeskBuildLineFormat, kVeskGlibcMajor, kVeskGlibcMinor, vesk_getplatform());
}

void printStackDump(int fd, void* const* frames, int count) {
  vesk_crashprint(fd, "Stack dump:\n");
  vesk_crashprint(fd, "{\n");
  // With 10 captured frames this prints indexes 2 to 9; with 2 or fewer the braces stay empty.
  for (int i = kSkippedFrames; i < count; ++i) vesk_crashprint(fd, "\t%p\n", frames[i]);
  vesk_crashprint(fd, "}\n");
}

// Descriptor -1 keeps the request out of the report file: it goes to standard error only.
void printSupportRequest(const char* request) {
  vesk_crashprint(-1, "%s%s\n", request, kVeskSupportAddress);
}

// Writes the report of a first signal; answers the descriptor of the report
// file, or -1 when there is none.
int openReport() {
  // Cleared first and filled only after the open succeeds, so every early return leaves it empty.
  gStackTracePath[0] = '\0';
  const char* prefs = vesk_getprefsdir();
  if (prefs[0] == '\0') return -1;
  char path[sizeof gStackTracePath];
  int length = std::snprintf(path, sizeof path, "%s/%s", prefs, kStackTraceName);
  // snprintf answers the length it needed, so a value at or above the buffer size means a cut
  // path, which must not be opened.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return -1;
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) std::memcpy(gStackTracePath, path, static_cast<size_t>(length) + 1);
  return fd;
}

void writeReport(int fd, int signalNumber, void* const* frames, int frameCount) {
  vesk_crashprint(fd, "\n");
  switch (signalNumber) {
    case SIGHUP:
      vesk_crashprint(fd, "Hangup signal caught, cleaning up.\n");
      break;
    case SIGQUIT:
      vesk_crashprint(fd, "Interrupt signal caught, cleaning up.\n");
      break;
    case SIGABRT:
      vesk_crashprint(fd, "BUG!  Exception triggered, cleaning up.\n");
      printVersionLines(fd);
      gStartSupport = 1;
      printSupportRequest("Please send the text of the failed assertion,\nalong with the contents of autosave to: ");
      break;
    case SIGSEGV:
      vesk_crashprint(fd, "BUG! (Segmentation Fault)  Going down hard...\n");
      printVersionLines(fd);
      printStackDump(fd, frames, frameCount);
      gStartSupport = 1;
      printSupportRequest("Please send a full bug report,\nalong with the contents of autosave to: ");
      break;
    default:
      vesk_crashprint(fd, "Unknown signal (%d) caught, cleaning up.\n", signalNumber);
      break;
  }
}

}  // namespace

void vesk_init(int argc, char** argv, const char* extraUsage) {
  // The count is still 0 here, so this sets the effective user to the real one before the later
  // steps touch any files.
  vesk_dropprivileges();
  vesk_catchsignals();
  vesk_registerdefaultoptions();
  // Help and version print and end: they make no directory.
  const bool printsOnly = vesk_optionsonlyprint(argc, argv);
  vesk_initpaths(argc > 0 && argv ? argv[0] : "", !printsOnly);
  if (!printsOnly) vesk_loadprofile();
  vesk_parseoptions(argc, argv, extraUsage);
}

void vesk_setcleanup(VeskCleanupFunc cleanup) { gCleanup = cleanup; }

void vesk_catchsignals() {
  // The first call of backtrace loads its unwinder; do that now, not inside
  // the handler of a segmentation fault.
  void* warmUp[1];
  backtrace(warmUp, 1);

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &vesk_signalhandler;
  sigemptyset(&action.sa_mask);
  // Not deferred: a signal raised by the report or the cleanup re-enters the
  // handler, which then takes its short path.
  action.sa_flags = SA_RESTART | SA_NODEFER;
  for (int signalNumber : kCaughtSignals) sigaction(signalNumber, &action, nullptr);
  vesk_ignorefilesizesignal();
}

void vesk_signalhandler(int signalNumber) {
  // A signal during the report or cleanup gets at most one line and no second report or cleanup,
  // so a failing cleanup cannot loop.
  if (gInHandler) {
    if (signalNumber == SIGABRT) {
      vesk_crashprint(-1, "Failed assertion in cleanup -- aborting\n");
    } else if (signalNumber != SIGSEGV) {
      vesk_crashprint(-1, "Caught signal in cleanup -- aborting\n");
    }
  } else {
    gInHandler = 1;
    void* frames[kMaxStackFrames];
    int frameCount = backtrace(frames, kMaxStackFrames);  // the handler, the signal frame, then the fault
    int fd = openReport();
    writeReport(fd, signalNumber, frames, frameCount);
    if (fd >= 0) ::close(fd);
    // Runs after the report is closed, so a crash in the cleanup cannot cost the report already
    // written.
    if (gCleanup != nullptr) gCleanup();
  }
  if (gStartSupport) vesk_launchparlox(gStackTracePath);
  // _exit skips exit handlers and static destructors, which could fail again on damaged state; the
  // other signals end through a normal exit. Either way the signal number is the exit status.
  if (signalNumber == SIGABRT || signalNumber == SIGSEGV) _exit(signalNumber);
  std::exit(signalNumber);
}

void vesk_crashprint(int fd, const char* format, ...) {
  if (format == nullptr) return;
  char text[kCrashTextMax + 1];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length <= 0) return;
  // vsnprintf answers the untruncated length: 5000 is cut to the 4095 characters the buffer holds,
  // while 20 stays 20.
  size_t size = static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
  if (fd >= 0) writeText(fd, text, size);
  writeText(STDERR_FILENO, text, size);
}

void vesk_raiseprivileges() {
  // Calls nest: after two raises the first drop only lowers the count to 1, and the second gives
  // the privileges up.
  if (gPrivilegeCount++ == 0) {
    int result = seteuid(0);
    (void)result;
  }
}

void vesk_dropprivileges() {
  if (gPrivilegeCount > 0) --gPrivilegeCount;
  if (gPrivilegeCount == 0) {
    int result = seteuid(getuid());
    (void)result;
  }
}
