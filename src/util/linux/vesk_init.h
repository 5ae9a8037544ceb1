#ifndef QV_UTIL_LINUX_VESK_INIT_H
#define QV_UTIL_LINUX_VESK_INIT_H

// Start-up of the platform utility library and the crash handler.

using VeskCleanupFunc = void (*)();

// Drops privileges, catches the fatal signals, finds the directories, loads
// the user profile and parses the command line; returns only when the
// options did not end the process.
void vesk_init(int argc, char** argv, const char* extraUsage);

// Called by the crash handler after its report, to restore the display.
void vesk_setcleanup(VeskCleanupFunc cleanup);

// Installs vesk_signalhandler for hang-up, quit, abort and segmentation fault.
void vesk_catchsignals();

// Writes "stack-trace.txt" into the preferences directory (and the same text
// to standard error), runs the cleanup, then hands the process to the
// support tool after an abort or a segmentation fault, or ends it.
[[noreturn]] void vesk_signalhandler(int signalNumber);

// Formats at most 4095 characters and writes them to the descriptor (none
// when negative) and to standard error.
void vesk_crashprint(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));

void vesk_raiseprivileges();
void vesk_dropprivileges();

#endif
