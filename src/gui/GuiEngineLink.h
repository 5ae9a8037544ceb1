#ifndef QV_GUI_GUIENGINELINK_H
#define QV_GUI_GUIENGINELINK_H

// Textures as the GUI draws them: made ready and bound, and the font
// textures loaded with clamped, unfiltered texels.
#include "graphics/Texture.h"

#include <string>

namespace gui {

// Uploads the texture when it is not in GL yet, then binds it.
void cacheAndBind(graphics::Texture* texture);
// The handle of a texture whose texels are neither filtered nor wrapped,
// modulated by the drawing colour; the texture manager's ideal parameters
// are restored afterwards.
int unfilteredTextureHandle(const std::string& fileName);

}  // namespace gui

#endif
