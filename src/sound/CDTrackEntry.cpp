/*
 * Turns one "track,weight" text into numbers, marking it valid only when it splits into exactly
 * two parts and the weight is not negative.
 */
#include "sound/CDTrackEntry.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDecimal = 10;

// Text without leading digits reads as 0, and values outside the int range are clamped to its
// ends.
int readNumber(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, kDecimal);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

CDTrackEntry::CDTrackEntry(const std::string& text) {
  std::vector<std::string> parts;
  if (tokenize(text, ",", parts) == 2) {
    track = readNumber(parts[0]);
    weight = readNumber(parts[1]);
    mValid = weight >= 0;
  }
  if (!mValid) {
    ErrorLog::printError("CDTrackEntry::CDTrackEntry(): Couldn't build track entry from input string: %s (skipping)\n",
                         text.c_str());
  }
}
