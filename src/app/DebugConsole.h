#ifndef QV_APP_DEBUGCONSOLE_H
#define QV_APP_DEBUGCONSOLE_H

#include <cstdint>

// A developer's graph of the last 30 values of one quantity, drawn as a
// row of bars over the frame. All of its state is the program's one graph;
// making or destroying an object only resets it.
class DebugConsole {
public:
  static constexpr int kValueCount = 30;
  enum Mode { kOff = 0, kFloatValues = 1, kIntValues = 2 };

  DebugConsole() { reset(); }
  ~DebugConsole() { reset(); }
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  static void reset();
  // Float values; a value equal to the scale (at least 1) fills a bar.
  static void setFloatMode(float scale);
  // Integer values; a value equal to the scale (at least 1) fills a bar.
  static void setIntMode(int32_t scale);
  static void setColor(int32_t red, int32_t green, int32_t blue);
  // The height of a full bar in units of 4.8 pixels, 5 to 95.
  static void setHeight(float height);
  // Stores the value (a float in float mode, an int in integer mode) in
  // the next slot; the slot moves on in every mode.
  static void addValue(const void* value);
  // Where the bars stand, in the 640 by 480 space's units up from the
  // bottom (0 at reset): above a line of text along the bottom that they
  // must not cover.
  static void setBaseline(int32_t baseline);
  // The bars in a 640 by 480 space, the oldest value on the left.
  static void draw();

  static int getMode() { return sMode; }
  static int getWriteIndex() { return sWriteIndex; }
  static float getHeight() { return sHeight; }
  static int32_t getBaseline() { return sBaseline; }

private:
  static int32_t sMode;
  static int32_t sWriteIndex;
  static float sFloatScale;
  static int32_t sIntScale;
  static int32_t sRed;
  static int32_t sGreen;
  static int32_t sBlue;
  static float sHeight;
  static int32_t sBaseline;
  static float sFloatValues[kValueCount];
  static int32_t sIntValues[kValueCount];
};

// One OpenGL error check: the queued error code, when there is one, goes
// to the error log.
void logGLError();

#endif
