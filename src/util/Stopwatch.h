#ifndef QV_UTIL_STOPWATCH_H
#define QV_UTIL_STOPWATCH_H

#include <cstdint>

// The virtual machine's per-opcode timer. It has no time source: start and
// stop record nothing, so every interval it reports is 0.
class Stopwatch {
public:
  void start() {}
  void stop() {}
  uint32_t elapsed() const { return mStop - mStart; }
  // Logs "Timing: 'label',elapsed" as a warning, then starts again.
  void report(const char* label);

private:
  uint32_t mStart = 0;
  uint32_t mStop = 0;
};

#endif
