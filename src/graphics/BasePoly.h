#ifndef QV_GRAPHICS_BASEPOLY_H
#define QV_GRAPHICS_BASEPOLY_H

#include "util/Point.h"

namespace graphics {

// A face of a model: the indices of its corners in the model's vertex array,
// in order around the face (the winding gives the normal), whether culling
// left it out of this frame and the colour face lighting gave it. Copying a
// face copies its corners, normal and culled flag; the colour is not copied,
// lighting writes it every frame.
class BasePoly {
public:
  static constexpr int kColorChannels = 4;

  virtual ~BasePoly() = default;
  // The vertex index at a position 0 to getNumIndices() - 1; a position
  // outside that range is reported and answers -1.
  virtual int getIndex(int i) const = 0;
  virtual int getNumIndices() const = 0;

  // Draws the face from the model's arrays (vertices, texture coordinates
  // and colours set up by the caller), one GL call.
  virtual void draw() const = 0;
  // Whether (x, y) lies strictly inside the face's outline in x and y; either
  // winding. The vertex array holds the model's vertex positions.
  virtual bool containsPoint2D(float x, float y, const math::Point* vertices) const = 0;
  // Whether one corner has exactly the position of the vertex.
  bool sharesPosition(int vertex, const math::Point* vertices) const;

  bool mCulled = false;
  float mColor[kColorChannels] = {0.0f, 0.0f, 0.0f, 0.0f};

protected:
  BasePoly() = default;
  BasePoly(const BasePoly& other) : mCulled(other.mCulled) {}
  BasePoly& operator=(const BasePoly& other) {
    mCulled = other.mCulled;
    return *this;
  }

  // Reports an index position outside 0 to count - 1 under the condition
  // that failed; -1.
  static int badIndex(int i, const char* upperCondition);
  // The corners' outline rule: inside when every edge puts the point on the
  // side of the closing edge (last corner to first).
  static bool outlineContains(const int* indices, int count, float x, float y, const math::Point* vertices);
};

}  // namespace graphics

#endif
