#ifndef QV_GUI_DIALRING_H
#define QV_GUI_DIALRING_H

// What the two dials (vcAngle and vcRange) share: the working ring between
// 30 % and 50 % of the height from the centre, set at the first press and
// kept; points in polar form about the centre, 0 degrees straight up and
// 90 to the left; and the face: the ring texture over the whole dial and
// the value written in the middle.
#include "util/Color.h"

namespace graphics {
class Texture;
}

class ValueControl;

class DialRing {
public:
  static constexpr const char* kRingsTexture = "textures/txbs_angle_rings.tga";

  // The colours of a dial's face and pointer.
  struct Colors {
    Color ring;
    Color pointer;
    Color text;
  };

  // The radii from the height, unless they are set already.
  void prepare(float height);
  // Strictly between the radii.
  bool holds(float radius) const { return mInnerRadius < radius && radius < mOuterRadius; }
  float innerRadius() const { return mInnerRadius; }
  float outerRadius() const { return mOuterRadius; }

  // The point (x, y) of a w by h dial: distance from the centre and angle
  // in degrees, -180 to 180.
  static void polar(float x, float y, float w, float h, float& radius, float& angle);
  static Colors colors(const ValueControl& dial);
  // The ring texture stretched over the dial in the ring colour.
  static void drawFace(const ValueControl& dial, graphics::Texture* rings, const Color& ring);
  // The snapped value, truncated, centred in the dial.
  static void drawValue(const ValueControl& dial, const Color& text);

private:
  float mInnerRadius = -1.0f;
  float mOuterRadius = -1.0f;
};

#endif
