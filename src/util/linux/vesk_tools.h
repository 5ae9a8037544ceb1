#ifndef QV_UTIL_LINUX_VESK_TOOLS_H
#define QV_UTIL_LINUX_VESK_TOOLS_H

// Hands the process over to one of the porting firm's outside programs, the
// support tool "vesk_parlox" or the update tool "vesk_update", found along the
// executable search path and started with an argument vector (never a shell).
// On success the process is replaced and the call does not come back; when
// the tool cannot be run the failure is printed and the call answers -1, so
// the caller decides how to go on.

// Where players send bug reports; shown by the usage and the crash handler.
constexpr const char* kVeskSupportAddress = "support@vesk.example";

// The support tool, given the path of a crash report or none.
int vesk_launchparlox(const char* stackTracePath);

// The update tool, given this program's own command line.
int vesk_launchupdate(int argc, char** argv);

#endif
