#ifndef QV_GRAPHICS_DEBUGVECTOR_H
#define QV_GRAPHICS_DEBUGVECTOR_H

#include "util/Color.h"
#include "util/Point.h"
#include "util/Position.h"
#include "util/Vector.h"

#include <string>

// An arrow drawn into the scene for debugging: the position's point is its
// base, its forward vector the arrow itself and its up vector orients the
// head and the label. It lives a number of frames (negative: for ever).
class DebugVector : public math::Position {
public:
  // The longest label drawn; longer ones are cut.
  static constexpr size_t kMaxLabel = 51;
  static constexpr int kDefaultPaletteColor = 11;

  DebugVector();
  DebugVector(const math::Point& base, const math::Vector& vector);
  explicit DebugVector(const math::Position& position);

  void setColor(const Color& color) { mColor = color; }
  const Color& getColor() const { return mColor; }
  void setLabel(const std::string& label) { mLabel = label; }
  const std::string& getLabel() const { return mLabel; }
  bool hasLabel(const std::string& label) const { return mLabel == label; }
  void setFramesLeft(int frames) { mFramesLeft = frames; }
  int getFramesLeft() const { return mFramesLeft; }
  // The forward vector, then the point, of the position; up stays.
  void setFromPosition(const math::Position& position);
  // Counts a frame down; true when the arrow has no frame left.
  bool tick();
  // The shaft and four head lines; an arrow of no length draws nothing.
  void draw() const;

private:
  void drawLabel(const math::Vector& f, const math::Vector& u) const;

  Color mColor{kDefaultPaletteColor};
  std::string mLabel;
  int mFramesLeft = 0;
};

#endif
