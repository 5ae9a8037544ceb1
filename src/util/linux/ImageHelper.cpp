#include "util/linux/ImageHelper.h"

#include <cstdlib>
#include <execinfo.h>

namespace {

constexpr int kMaxFrames = 128;
constexpr int kOwnFrames = 2;  // the printer and this capture step

__attribute__((noinline)) int captureStack(void** frames) { return backtrace(frames, kMaxFrames); }

}  // namespace

bool ImageHelper::printStackTrace(std::ostream& out) {
  void* frames[kMaxFrames];
  int count = captureStack(frames);
  // The trace starts at the caller. Found by its return address, since a
  // wrapped backtrace (as under the sanitizers) adds a frame of its own.
  int first = kOwnFrames;
  void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
  for (int i = 0; i < count; ++i) {
    if (frames[i] == caller) {
      first = i;
      break;
    }
  }
  char** symbols = backtrace_symbols(frames, count);
  if (symbols == nullptr) return true;
  for (int i = first; i < count; ++i) {
    if (i > first) out << " -> ";
    out << symbols[i];
  }
  std::free(symbols);
  return true;
}
