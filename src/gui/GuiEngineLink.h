#ifndef QV_GUI_GUIENGINELINK_H
#define QV_GUI_GUIENGINELINK_H

// The few engine services the GUI's drawing leans on, in one place: the
// client arrays, the view matrix of GUI drawing, textures made ready for
// drawing and the font textures loaded with clamped, unfiltered texels.
#include "graphics/Texture.h"

#include <GL/gl.h>

#include <string>

namespace gui {

void enableClientArray(GLenum array);
void disableClientArray(GLenum array);
// The engine's view matrix becomes the identity with no translation.
void resetViewMatrix();
// Uploads the texture when it is not in GL yet, then binds it.
void cacheAndBind(graphics::Texture* texture);
// The texture manager's handle of a picture under "textures/".
int textureHandle(const std::string& fileName);
// The handle of a texture whose texels are neither filtered nor wrapped
// (the texture manager's ideal parameters are restored afterwards).
int unfilteredTextureHandle(const std::string& fileName);

}  // namespace gui

#endif
