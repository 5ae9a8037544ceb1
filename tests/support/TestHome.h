#ifndef QV_TESTS_SUPPORT_TESTHOME_H
#define QV_TESTS_SUPPORT_TESTHOME_H

#include <string>

namespace qvtest {

// Every test runs with its own temporary HOME; the preferences directory is
// made inside it and the error log points there. The test main sets this up
// before each test and removes it afterwards.
const std::string& homeDir();
const std::string& prefsDir();

// A fresh temporary directory that lives until the end of the current test.
std::string makeTempDir(const std::string& stem = "qvtest");

// Whole-file helpers for fixtures and assertions.
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);

// The source tree and the assembled game folder, as the build passes them.
std::string sourceDir();
std::string gameDir();

}  // namespace qvtest

#endif
