#ifndef QV_TESTS_FUZZ_COMPILERFOLDER_H
#define QV_TESTS_FUZZ_COMPILERFOLDER_H

#include <string>

namespace qvfuzz {

// Once per process, after setUpProcess: the program directory the compiler
// reads (the built game folder's grammar tables and the source tree's
// message catalogue, linked into the scratch folder's data).
void setUpCompilerFolder();

// Writes a file under the preferences directory, where the compiler finds
// sources and compiled classes; answers the full path.
std::string writePrefsFile(const std::string& relative, const std::string& contents);

}  // namespace qvfuzz

#endif
