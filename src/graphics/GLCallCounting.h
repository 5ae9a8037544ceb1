#ifndef QV_GRAPHICS_GLCALLCOUNTING_H
#define QV_GRAPHICS_GLCALLCOUNTING_H

#include <vector>

namespace graphics {

// Counting: with it on, every entry point of the table goes through a
// counter of its own before it reaches GL (a table copied from it while
// counting is counted too). Whoever fills the table switches counting off
// first and on again after.
void setGLCallCounting(bool on);
bool isGLCallCounting();
void resetGLCallCounts();
// The calls made since the last reset, all together and by entry point
// (only those with calls, most first).
long long glCallCount();
struct GLCallTally {
  const char* name;
  long long calls;
};
std::vector<GLCallTally> glCallTallies();

}  // namespace graphics

#endif
