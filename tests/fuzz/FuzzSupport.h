#ifndef QV_TESTS_FUZZ_FUZZSUPPORT_H
#define QV_TESTS_FUZZ_FUZZSUPPORT_H

// What every fuzz target shares: a scratch folder of the process's own for
// the files a reader must find on disk, a quiet log, and assertions that end
// the process (so that the fuzzer sees them as the faults they are).
//
// The outcomes a target forgives, all of them (no target installs an
// assertion hook of its own, and none may forgive an assertion: the game
// ends at one, and a file from outside is never a reason to end it):
// - A refusal: the reader answers false, logs its report ("CORRUPTED
//   ASSET?: ...", "Parse error in ...") and keeps nothing. That is how a
//   bad file is meant to end; the target only counts it as not having
//   reached the reader.
// - A damaged line or entry skipped with its log line, the rest loaded:
//   the readers of the player's files (profile, user record, wiring
//   document) do that by design; their targets check the round trip.
// - InvalidComponent, thrown by a component entry of the wiring list
//   (wiring_entries): the exception is the entry's refusal, and every
//   loader of entries catches it the same way (the vehicle loads without
//   the component).
// - What scripts/fuzz bounds: an input longer than 64 KiB is not tried,
//   an input that runs longer than 10 s is a hang and one that takes more
//   than 2 GiB is a fault, both reported as failures.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qvfuzz {

// Once per process: HOME, the preferences and the data directory inside the
// scratch folder, the error log off, a failed assertion aborts. Every
// target calls it first thing; later calls only forget the error lines of
// the last input (see errorLogged).
void setUpProcess();

// The scratch folder, made on first use and removed when the process ends.
const std::string& scratchFolder();

// Writes the bytes to scratchFolder()/relative, making the folders on the
// way; answers the full path.
std::string writeScratchFile(const std::string& relative, const uint8_t* data, size_t size);

// Marks that the input got past the reader's first check (the reader took
// it for the kind of file it reads). The replay counts the inputs that did
// and fails when none of them did, so a target that never reaches its
// reader cannot pass unseen.
void reachedReader();
// How many inputs of this process reached their reader.
size_t readerReachCount();

// The error lines the game's log printed for this input (the log file
// itself is off), for readers that report a refusal only there.
size_t errorCount();
// True when one of those lines holds the text.
bool errorLogged(const std::string& text);

// The whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// The input as text, for readers that take a stream or a string.
inline std::string textOf(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace qvfuzz

#endif
