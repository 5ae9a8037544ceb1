/*
 * Counts GL calls by swapping each pointer in the process's table for a wrapper that raises its
 * own slot and forwards to a saved copy of the table. Switching on saves the table and puts the
 * wrappers in; switching off puts the saved pointers back. The counts outlast both switches and
 * return to zero only on a reset.
 */
#include "graphics/GLCallCounting.h"

#include "graphics/GLCalls.h"
#include "graphics/GLEntryIndex.h"
#include "graphics/GLHook.h"

#include <algorithm>
#include <iterator>

namespace graphics {

namespace {

// Expands the same lists in the same order as GLEntryIndex, so one index finds both an entry's
// count and its name.
const char* const kEntryNames[kEntryCount] = {
#define QV_GL_NAME(name) #name,
#define QV_GL_OPTIONAL_NAME(name, type) #name,
    QV_GL_ALL(QV_GL_NAME) QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_NAME)
#undef QV_GL_NAME
#undef QV_GL_OPTIONAL_NAME
};

struct Counting {
  bool on = false;
  GLCalls beneath;  // the table the counters call through
  long long counts[kEntryCount] = {};
};

Counting& counting() {
  static Counting c;
  return c;
}

// The counting stand-in of one entry point: counts, then calls the real one.
template <class F, F GLCalls::*Member, int Index>
struct Counted;

template <class R, class... A, R (*GLCalls::*Member)(A...), int Index>
struct Counted<R (*)(A...), Member, Index> {
  static R call(A... args) {
    Counting& c = counting();
    ++c.counts[Index];
    return (c.beneath.*Member)(args...);
  }
};

}  // namespace

void setGLCallCounting(bool on) {
  // The hook keeps wrappers of its own in the table; they must come out before the table is saved
  // or restored below.
  disarmGLHook();
  Counting& c = counting();
  // Switching on twice would save the counters as the table beneath, and each would then call
  // itself without end.
  if (on == c.on) return;
  GLCalls& gl = glCalls();
  if (on) {
    c.beneath = gl;
#define QV_GL_COUNTED(name) gl.name = &Counted<decltype(&::name), &GLCalls::name, k_##name>::call;
#define QV_GL_OPTIONAL_COUNTED(name, type) gl.name = &Counted<type, &GLCalls::name, k_##name>::call;
    QV_GL_ALL(QV_GL_COUNTED)
    QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_COUNTED)
#undef QV_GL_COUNTED
#undef QV_GL_OPTIONAL_COUNTED
  } else {
    // The flag stays as it is now, not as it was when counting began.
    const bool bufferObjects = gl.bufferObjects;
    gl = c.beneath;
    gl.bufferObjects = bufferObjects;
  }
  c.on = on;
}

bool isGLCallCounting() { return counting().on; }

void resetGLCallCounts() { std::fill(std::begin(counting().counts), std::end(counting().counts), 0LL); }

long long glCallCount() {
  long long total = 0;
  for (long long n : counting().counts) total += n;
  return total;
}

std::vector<GLCallTally> glCallTallies() {
  std::vector<GLCallTally> tallies;
  for (int i = 0; i < kEntryCount; ++i) {
    if (counting().counts[i] > 0) tallies.push_back({kEntryNames[i], counting().counts[i]});
  }
  // Stable, so entries with equal counts stay in table order.
  std::stable_sort(tallies.begin(), tallies.end(),
                   [](const GLCallTally& a, const GLCallTally& b) { return a.calls > b.calls; });
  return tallies;
}

}  // namespace graphics
