#ifndef QV_GRAPHICS_ENGINECLOCK_H
#define QV_GRAPHICS_ENGINECLOCK_H

// The clock the engine reads: the process's game clock unless another is
// installed (tests install one on a tick count of their own).
class SlowableClock;

namespace graphics {

// Null restores the process clock. Not owned.
void setEngineClock(SlowableClock* clock);
SlowableClock& engineClock();

}  // namespace graphics

#endif
