#ifndef QV_GUI_CONSOLETILE_H
#define QV_GUI_CONSOLETILE_H

// One textured rectangle in the current GUI frame: the picture on a tile
// of the construction screens. The texture belongs to the texture manager.
#include "util/Color.h"

namespace graphics {
class Texture;
}

class ConsoleTile {
public:
  explicit ConsoleTile(graphics::Texture* texture = nullptr) : mTexture(texture) {}

  void setTexture(graphics::Texture* texture) { mTexture = texture; }
  graphics::Texture* getTexture() const { return mTexture; }
  // The whole texture across (0, 0) to (width, height), tinted by the
  // colour, its first row along the bottom edge when vOffset is 0.
  void draw(const Color& color, float width, float height, float vOffset);

private:
  graphics::Texture* mTexture;
};

#endif
