/*
 * Keeps a ring of recent debug values and draws them as a row of bars. A mode call chooses float
 * or integer values and the amount that fills a bar, addValue() stores into the array of that
 * mode, and draw() reads the same array back. All state is static, so there is a single console,
 * and it draws nothing while the mode is off.
 */
#include "app/DebugConsole.h"

#include "app/GLFunctions.h"
#include "graphics/GLState.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"

#include <algorithm>

namespace {
constexpr float kResetFloatScale = 10.0f;
constexpr int32_t kResetIntScale = 10;
constexpr float kResetHeight = 20.0f;
constexpr float kMinHeight = 5.0f;
constexpr float kMaxHeight = 95.0f;
constexpr float kPixelsPerHeightUnit = 4.8f;
constexpr int kBarPitch = 20;
constexpr int kBarWidth = 10;
}  // namespace

int32_t DebugConsole::sMode = kOff;
int32_t DebugConsole::sWriteIndex = 0;
float DebugConsole::sFloatScale = kResetFloatScale;
int32_t DebugConsole::sIntScale = kResetIntScale;
int32_t DebugConsole::sRed = 0;
int32_t DebugConsole::sGreen = 255;
int32_t DebugConsole::sBlue = 0;
float DebugConsole::sHeight = kResetHeight;
int32_t DebugConsole::sBaseline = 0;
float DebugConsole::sFloatValues[kValueCount] = {};
int32_t DebugConsole::sIntValues[kValueCount] = {};

void DebugConsole::reset() {
  sMode = kOff;
  sWriteIndex = 0;
  sFloatScale = kResetFloatScale;
  sIntScale = kResetIntScale;
  setColor(0, 255, 0);
  sHeight = kResetHeight;
  sBaseline = 0;
  std::fill(std::begin(sFloatValues), std::end(sFloatValues), 0.0f);
  std::fill(std::begin(sIntValues), std::end(sIntValues), 0);
}

void DebugConsole::setFloatMode(float scale) {
  sMode = kFloatValues;
  sFloatScale = std::max(scale, 1.0f);
}

// The scale is a divisor in draw(), so zero and negative values become 1.
void DebugConsole::setIntMode(int32_t scale) {
  sMode = kIntValues;
  sIntScale = scale > 0 ? scale : 1;
}

void DebugConsole::setColor(int32_t red, int32_t green, int32_t blue) {
  sRed = red;
  sGreen = green;
  sBlue = blue;
}

void DebugConsole::setHeight(float height) { sHeight = std::min(std::max(height, kMinHeight), kMaxHeight); }

// The pointer carries no type: it must point to a float in float mode and to an int32_t in integer
// mode. With the mode off nothing is stored, yet the write index still moves on.
void DebugConsole::addValue(const void* val) {
  QV_ASSERT(val);
  if (val == nullptr) return;
  if (sMode == kFloatValues) sFloatValues[sWriteIndex] = *static_cast<const float*>(val);
  if (sMode == kIntValues) sIntValues[sWriteIndex] = *static_cast<const int32_t*>(val);
  sWriteIndex = (sWriteIndex + 1) % kValueCount;
}

void DebugConsole::setBaseline(int32_t baseline) { sBaseline = std::max(baseline, 0); }

void DebugConsole::draw() {
  if (sMode == kOff) return;
  setMatrixMode(GL_PROJECTION);
  qvgl::glPushMatrix();
  qvgl::glLoadIdentity();
  setMatrixMode(GL_MODELVIEW);
  qvgl::glPushMatrix();
  qvgl::glLoadIdentity();
  qvgl::glOrtho(0, 639, 0, 479, 10, -10);
  // The default height of 20 gives 96 pixels, and the upper limit of 95 gives 456.
  const int fullHeight = static_cast<int>(sHeight * kPixelsPerHeightUnit);
  const auto red = static_cast<GLubyte>(sRed);
  const auto green = static_cast<GLubyte>(sGreen);
  const auto blue = static_cast<GLubyte>(sBlue);
  for (int i = 0; i < kValueCount; ++i) {
    // The write index names the slot to be overwritten next, which is the oldest, so values run
    // from oldest at the left to newest at the right.
    const int slot = (sWriteIndex + i) % kValueCount;
    const int x0 = (i + 1) * kBarPitch;
    const int x1 = x0 + kBarWidth;
    qvgl::glColor3ub(red, green, blue);
    const int y0 = sBaseline;
    qvgl::glBegin(GL_LINE_STRIP);
    qvgl::glVertex2i(x0, y0);
    qvgl::glVertex2i(x1, y0);
    qvgl::glVertex2i(x1, y0 + fullHeight);
    qvgl::glVertex2i(x0, y0 + fullHeight);
    qvgl::glVertex2i(x0, y0);
    qvgl::glEnd();
    float fill = sMode == kFloatValues ? sFloatValues[slot] / sFloatScale
                                       : static_cast<float>(sIntValues[slot]) / static_cast<float>(sIntScale);
    // Written so that a value that is not a number shows an empty bar.
    fill = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f;
    // In float mode a value of 5 at scale 10 fills half: 48 of 96 pixels.
    qvgl::glRecti(x0, y0, x1, y0 + static_cast<int>(static_cast<float>(fullHeight) * fill));
  }
  // Each stack is selected before its pop, so both matrices pushed above are restored for the
  // caller.
  setMatrixMode(GL_MODELVIEW);
  qvgl::glPopMatrix();
  setMatrixMode(GL_PROJECTION);
  qvgl::glPopMatrix();
}

void logGLError() {
  // Reading the error also clears it, so a later check will not see it again.
  const GLenum code = qvgl::glGetError();
  if (code != GL_NO_ERROR) ErrorLog::printError("logGLError(): OpenGL Error State was: %d\n", static_cast<int>(code));
}
