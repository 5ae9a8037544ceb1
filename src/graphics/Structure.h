#ifndef QV_GRAPHICS_STRUCTURE_H
#define QV_GRAPHICS_STRUCTURE_H

#include "graphics/Group.h"
#include "util/Point.h"
#include "util/Position.h"

#include <array>
#include <iosfwd>

namespace graphics {

// The root group of one loaded model file, which draws itself as a whole at
// its world matrix whatever its own visible flag says.
class Structure : public Group {
public:
  static constexpr const char* kUnnamed = "Unnamed group";

  Structure() : Group(kUnnamed) {}
  Structure(const Structure& other) : Group(other) {}
  explicit Structure(const Group& group) : Group(group) {}
  // Assigns the group part only.
  Structure& operator=(const Structure& other) {
    Group::operator=(other);
    return *this;
  }
  ~Structure() override = default;

  void print(int indent) const override;
  virtual void draw();
  virtual void drawContents();

  // The local box's centre and axes from the frame (forward first, up
  // third).
  void setLocalBoxFrame(const math::Position& frame);
  void printStructure() const;

  // The structure is the top group of its hierarchy (for callers that ask
  // for the top group by that name).
  Group& getTopGroup() { return *this; }
  const Group& getTopGroup() const { return *this; }

  const float* getRotMatrix() const { return mRotMatrix.data(); }
  const float* getRotMatrixInverse() const { return mRotMatrixInverse.data(); }
  const math::Point& getCamPosPt() const { return camPosPt; }

private:
  static constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  std::array<float, 16> mRotMatrix = kIdentity;
  std::array<float, 16> mRotMatrixInverse = kIdentity;
  math::Point camPosPt;
};

std::ostream& operator<<(std::ostream& out, const Structure& structure);

}  // namespace graphics

#endif
