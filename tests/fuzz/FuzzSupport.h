#ifndef QV_TESTS_FUZZ_FUZZSUPPORT_H
#define QV_TESTS_FUZZ_FUZZSUPPORT_H

// What every fuzz target shares: a scratch folder of the process's own for
// the files a reader must find on disk, a quiet log, and assertions that end
// the process (so that the fuzzer sees them as the faults they are).

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qvfuzz {

// Once per process: HOME, the preferences and the data directory inside the
// scratch folder, the error log off, a failed assertion aborts. Every
// target calls it first thing; later calls do nothing.
void setUpProcess();

// The scratch folder, made on first use and removed when the process ends.
const std::string& scratchFolder();

// Writes the bytes to scratchFolder()/relative, making the folders on the
// way; answers the full path.
std::string writeScratchFile(const std::string& relative, const uint8_t* data, size_t size);

// A target that must show it reaches its reader calls requireReach, and
// markReached for every input that got past the reader's first check; the
// replay of such a target fails when no input did.
void requireReach();
void markReached();
bool reachMissed();

// The input as text, for readers that take a stream or a string.
inline std::string textOf(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace qvfuzz

#endif
