#ifndef QV_TESTS_VM_ICECSUPPORT_H
#define QV_TESTS_VM_ICECSUPPORT_H

// Compiled classes for the VM tests, made by the compiler command as an
// author runs it, with the game folder the build assembled.

#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <string>
#include <vector>

namespace qvtest {

// Compiles the source file into the class file beside it; the compiler's
// messages, empty when it compiled.
inline std::string compileWithIcec(const std::string& source) {
  const ChildResult result = runInChild([&]() { return execProgram({QV_ICEC_PATH, "--game", gameDir(), source}); });
  if (result.exited && result.status == 0) return std::string();
  return result.err.empty() ? "the compiler command failed" : result.err;
}

}  // namespace qvtest

#endif
