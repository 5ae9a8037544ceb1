#ifndef QV_TESTS_CONSOLEQV_FAKECLOCK_H
#define QV_TESTS_CONSOLEQV_FAKECLOCK_H

#include "consoleqv/holobox/TimedMover.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"

#include <cstdint>

namespace qvtest {

// A clock for the timed movers on a tick count the test sets, starting at
// clock millisecond 0; the "useGLScissor" flag set as asked, both put back
// at the end.
class FakeMoverClock {
public:
  explicit FakeMoverClock(bool scissor = true)
      : mClock([this] { return mTicks; }), mSavedScissor(flagOr(true)) {
    TimedMover::setClock(&mClock);
    namedFlags().set("useGLScissor", scissor);
  }
  ~FakeMoverClock() {
    TimedMover::setClock(nullptr);
    namedFlags().set("useGLScissor", mSavedScissor);
  }
  FakeMoverClock(const FakeMoverClock&) = delete;
  FakeMoverClock& operator=(const FakeMoverClock&) = delete;

  void at(int32_t millisecond) { mTicks = kStart + static_cast<uint32_t>(millisecond); }
  void advance(int32_t milliseconds) { mTicks += static_cast<uint32_t>(milliseconds); }
  int32_t now() { return mClock.getMillisecondsSinceStart(); }

private:
  static constexpr uint32_t kStart = 5000;
  static bool flagOr(bool fallback) {
    const bool* flag = namedFlags().find("useGLScissor");
    return flag ? *flag : fallback;
  }

  uint32_t mTicks = kStart;
  SlowableClock mClock;
  bool mSavedScissor;
};

}  // namespace qvtest

#endif
