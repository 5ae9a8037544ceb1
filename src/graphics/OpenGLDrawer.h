#ifndef QV_GRAPHICS_OPENGLDRAWER_H
#define QV_GRAPHICS_OPENGLDRAWER_H

#include "graphics/particles/ParticleDrawer.h"

#include <GL/gl.h>

namespace graphics {
class Texture;
}

// Draws each particle as a textured square of its size facing the world
// camera, blended with the two factors, without writing depth.
class OpenGLDrawer : public ParticleDrawer {
public:
  // The longest texture name or factor word a string may hold.
  static constexpr size_t kMaxWord = 1023;

  OpenGLDrawer() = default;
  OpenGLDrawer(const std::string& textureName, GLenum srcBlend, GLenum dstBlend);

  // The clone shares the texture.
  ParticleDrawer* clone() const override { return new OpenGLDrawer(*this); }
  // "OpenGLDrawer texture source-factor destination-factor", factors by
  // their GL names ("GL_SRC_ALPHA").
  void buildFromString(const std::string& text) override;
  void draw(ParticleSystem& system) override;

  // The factor of that exact name, or GL_INVALID_VALUE.
  static GLenum blendFactorFromName(const std::string& name);

  graphics::Texture* getTexture() const { return mTexture; }
  GLenum getSrcBlend() const { return mSrcBlend; }
  GLenum getDstBlend() const { return mDstBlend; }

private:
  graphics::Texture* mTexture = nullptr;
  GLenum mSrcBlend = GL_ZERO;
  GLenum mDstBlend = GL_ZERO;
};

#endif
