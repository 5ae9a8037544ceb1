#ifndef QV_UTIL_LINUX_VESK_TOOLS_H
#define QV_UTIL_LINUX_VESK_TOOLS_H

// Hands the process over to one of the porting firm's outside programs, the
// support tool "vesk_parlox" or the update tool "vesk_update", found along the
// executable search path and started with an argument vector (never a shell).
// The call never comes back: the process is replaced, or, when the tool
// cannot be run, the failure is printed and the process ends with status 255.

// Where players send bug reports; shown by the usage and the crash handler.
constexpr const char* kVeskSupportAddress = "support@vesk.example";

// The support tool, given the path of a crash report or none.
[[noreturn]] void vesk_launchparlox(const char* stackTracePath);

// The update tool, given this program's own command line.
[[noreturn]] void vesk_launchupdate(int argc, char** argv);

#endif
