#ifndef QV_TESTS_LANGUAGE_TABLEFILES_H
#define QV_TESTS_LANGUAGE_TABLEFILES_H

#include "language/parser/SSException.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// Writes bytes (a table image, a source text) to a file in a fresh
// temporary folder and returns its absolute path.
inline std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = makeTempDir("qvtable") + "/" + name;
  writeFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

inline std::string writeText(const std::string& name, const std::string& text) {
  std::string path = makeTempDir("qvsource") + "/" + name;
  writeFile(path, text);
  return path;
}

inline void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

inline uint32_t getWord(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// Runs the step and returns the number of the SSException it raised, or 0.
inline int32_t errorNumber(const std::function<void()>& step, std::string* message = nullptr) {
  try {
    step();
  } catch (const SSException& error) {
    if (message) *message = error.message();
    return error.number();
  }
  return 0;
}

}  // namespace qvtest

#endif
