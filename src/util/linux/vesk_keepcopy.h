#ifndef QV_UTIL_LINUX_VESK_KEEPCOPY_H
#define QV_UTIL_LINUX_VESK_KEEPCOPY_H

#include <string>

// The copy of a damaged file of the player's (profile, user record, wiring
// document): the file as it was on disk, kept beside it before anything is
// saved over it with what could be read of it.
constexpr const char* kVeskDamagedCopySuffix = ".bad";

// Copies the file at path byte for byte to "<path>.bad", through a safe
// replacement (an older copy is replaced whole or not at all), and logs the
// outcome as an error line:
//   "<who>: <subject> was damaged; kept a copy as <shown>.bad"
//   "<who>: <subject> was damaged, and no copy could be kept: <reason>"
// where shown is how the line names the file (the path when empty). Answers
// the copy's path, or the empty text when no copy could be kept.
std::string vesk_keepdamagedcopy(const std::string& path, const std::string& who, const std::string& subject,
                                 const std::string& shown = std::string());

#endif
