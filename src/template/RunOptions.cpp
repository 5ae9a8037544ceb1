/*
 * Keeps the run's option letters, trace level and run level in file-scope variables.
 */
#include "template/RunOptions.h"

namespace kint {

namespace {

bool gOptions[256] = {};
uint16_t gTraceLevel = 0;
int32_t gRunLevel = 0;

}  // namespace

void setOptionLetters(const char* letters) {
  for (bool& option : gOptions) option = false;
  for (const char* p = letters; p != nullptr && *p != '\0'; ++p) {
    // Where char is signed, a letter can be negative; the cast keeps the index within 0 to 255.
    gOptions[static_cast<unsigned char>(*p)] = true;
  }
}

bool hasOption(char letter) {
  return gOptions[static_cast<unsigned char>(letter)];
}

uint16_t traceLevel() {
  return gTraceLevel;
}

void setTraceLevel(uint16_t level) {
  gTraceLevel = level;
}

int32_t runLevel() {
  return gRunLevel;
}

void setRunLevel(int32_t level) {
  gRunLevel = level;
}

}  // namespace kint
