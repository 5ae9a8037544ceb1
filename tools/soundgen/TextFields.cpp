/*
 * Trims text and reads words as doubles, with numbers checking the count before it passes each
 * word to number.
 */
#include "TextFields.h"

#include <cmath>
#include <cstdlib>

namespace soundgen {

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Refuses text with no number, left-over characters as in "12Hz", and overflow, which strtod
  // returns as infinity; value is overwritten even then.
  return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

bool numbers(const std::vector<std::string>& values, size_t count, double* out, std::string& error) {
  if (values.size() != count) {
    error = "expected " + std::to_string(count) + " number(s)";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    // Numbers before the bad one are already in out.
    if (!number(values[i], out[i])) {
      error = "not a number: '" + values[i] + "'";
      return false;
    }
  }
  return true;
}

}  // namespace soundgen
