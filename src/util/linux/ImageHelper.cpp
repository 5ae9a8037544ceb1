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
  char** symbols = backtrace_symbols(frames, count);
  if (symbols == nullptr) return true;
  for (int i = kOwnFrames; i < count; ++i) {
    if (i > kOwnFrames) out << " -> ";
    out << symbols[i];
  }
  std::free(symbols);
  return true;
}
