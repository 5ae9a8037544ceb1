/*
 * Holds one replaceable pointer and looks at it on every call, so a newly installed clock takes
 * effect at once.
 */
#include "graphics/EngineClock.h"

#include "util/SlowableClock.h"

namespace graphics {

namespace {
SlowableClock* sClock = nullptr;
}  // namespace

void setEngineClock(SlowableClock* clock) { sClock = clock; }

SlowableClock& engineClock() { return sClock != nullptr ? *sClock : *SlowableClock::getInstance(); }

}  // namespace graphics
