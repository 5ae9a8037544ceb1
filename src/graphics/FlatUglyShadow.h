#ifndef QV_GRAPHICS_FLATUGLYSHADOW_H
#define QV_GRAPHICS_FLATUGLYSHADOW_H

#include "graphics/Shadow.h"
#include "util/Color.h"

#include <vector>

namespace graphics {
class Group;
}

// The cheap shadow: each hierarchy drawn again in one colour (untextured), sheared away
// from the current room's first light (positional before directional) and
// squashed onto the ground plane z = 0 under the group. Animated groups and
// meshes cast none, and neither does a group in a room without lights, one
// whose light has no vertical component, or one without height.
class FlatUglyShadow : public Shadow {
public:
  static constexpr int kDefaultPaletteColor = 0;  // opaque black

  FlatUglyShadow() = default;
  explicit FlatUglyShadow(const Color& color) : mColor(color) {}

  void draw(std::vector<graphics::Group*> groups) override;
  // The group's meshes in the shadow colour, in the transform in force.
  void drawGroup(const graphics::Group& group) const;

  const Color& getColor() const { return mColor; }

private:
  // The hierarchy's shadow-casting meshes in one call, from the batch the
  // group keeps (made afresh when its meshes changed).
  void drawBatch(const graphics::Group& group) const;

  Color mColor{kDefaultPaletteColor};
};

#endif
