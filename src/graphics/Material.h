#ifndef QV_GRAPHICS_MATERIAL_H
#define QV_GRAPHICS_MATERIAL_H

#include "util/Color.h"

#include <iosfwd>
#include <string>

namespace graphics {
class KeyframeHelper;
class Texture;
}  // namespace graphics

// The surface of one mesh: a base colour, the lighting figures of the model
// file, the shading and facet letters and an optional texture with offset
// and repeat. Meshes share materials through the MaterialRegistry; the
// texture and the keyframe helper are pointed at, never owned. A keyframe
// helper's colour replaces the base colour.
class Material {
public:
  // The shading letters ("fpm") followed by the facet letters ("fas").
  static constexpr const char* kLetters = "fpmfas";
  static constexpr char kFaceted = 'f';
  static constexpr size_t kTexNameSize = 263;

  Material() { setDefaults(); }
  // A textured material for the texture file; a null name is reported and
  // leaves the material untextured.
  explicit Material(const char* textureFile);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;
  Material* clone() const { return new Material(*this); }

  void setDefaults();
  bool operator==(const Material& other) const;
  bool operator!=(const Material& other) const { return !(*this == other); }
  bool operator<(const Material& other) const;

  // Resolves and loads the texture; true when meshes of this material are
  // drawn in the deferred transparent pass.
  bool prepare();
  // Binds the texture and makes the colour, its alpha scaled by the mesh's
  // alpha, the current colour of lighting.
  void apply(float modelAlpha);
  // Whether the alpha test could drop a fragment drawn as apply leaves GL:
  // the colour's alpha is 0, or the texture is not known to be opaque in
  // every texel.
  bool canDropFragments(float modelAlpha) const;
  std::ostream& print(std::ostream& out) const;

  void setKeyframeHelper(graphics::KeyframeHelper* helper);
  graphics::KeyframeHelper* getKeyframeHelper() const { return mKeyframeHelper; }
  // Enables the helper's animations meant for the mesh at the lower-case path.
  void activateAnimations(const std::string& modelPath);
  bool playAnimation(const std::string& name);
  bool playAnimation(int index);
  void setPlaybackMode(int mode);
  bool animationJustFinished(const std::string& name) const;

  graphics::Texture* getTexture() const { return mTexture; }
  // The base colour, or the keyframe helper's current colour.
  Color effectiveColor() const;

  char shading;
  char smoothing;
  float autofacetAngle;
  Color color;
  float ambCoeff, specCoeff, hiliteSize, ior;
  bool textured;
  int textype;
  bool overlay;
  char texName[kTexNameSize];
  int mTextureHandle;
  float mTexOffsetU, mTexOffsetV;
  float mTexRepeatU, mTexRepeatV;

private:
  // The colour apply makes current.
  Color appliedColor(float modelAlpha) const;

  graphics::KeyframeHelper* mKeyframeHelper;
  graphics::Texture* mTexture;
};

std::ostream& operator<<(std::ostream& out, const Material& material);

#endif
