/*
 * Holds how a surface looks and hands it to the draw: prepare finds and loads the texture, then
 * apply binds it and makes the colour current in LightManager, where the vertex lighting picks it
 * up. The order matters, since only prepare fills mTexture, which apply and canDropFragments read.
 * With a keyframe helper attached, its colour replaces the material's own and the animation calls
 * pass through to it; without one they do nothing or answer false.
 */
#include "graphics/Material.h"

#include "graphics/AnimationBinding.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/StringUtil.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

const char kContextFlag[] = "haveOpenGLContext";

// A model alpha as the factor of the alpha byte: within [0, 1], not a
// number counting as 1.
float clampedAlpha(float alpha) {
  if (!(alpha >= 0.0f)) return alpha != alpha ? 1.0f : 0.0f;
  return std::min(alpha, 1.0f);
}

template <class T>
int compareValues(const T& a, const T& b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

}  // namespace

Material::Material(const char* textureFile) {
  setDefaults();
  if (textureFile == nullptr) {
    ErrorLog::printError("Material::Material(): File passed is NULL, material is uninitialized.\n");
    return;
  }
  // Leaves room for the terminator, which strncpy does not write when the name fills the buffer. A
  // longer name is cut in texName only; the handle is asked for with the full name.
  std::strncpy(texName, textureFile, kTexNameSize - 1);
  texName[kTexNameSize - 1] = '\0';
  mTextureHandle = TextureManager::getHandle(textureFile);
  textured = true;
}

void Material::setDefaults() {
  shading = kLetters[0];
  smoothing = kLetters[3];
  autofacetAngle = 0.0f;
  color = Color(Color::kOpaque, Color::kOpaque, Color::kOpaque, Color::kOpaque);
  ambCoeff = specCoeff = hiliteSize = ior = 0.0f;
  textured = false;
  textype = 0;
  overlay = false;
  std::memset(texName, 0, sizeof(texName));
  mTextureHandle = 0;
  mTexOffsetU = mTexOffsetV = 0.0f;
  mTexRepeatU = mTexRepeatV = 1.0f;
  mKeyframeHelper = nullptr;
  mTexture = nullptr;
}

// The texture fields count only between textured materials, so leftovers in an untextured one make
// no difference. The fields compared are the same as in operator<; one added here belongs there
// too, or sorting and equality would disagree.
bool Material::operator==(const Material& o) const {
  if (textured != o.textured) return false;
  if (textured && (textype != o.textype || mTextureHandle != o.mTextureHandle || mTexOffsetU != o.mTexOffsetU ||
                   mTexOffsetV != o.mTexOffsetV || mTexRepeatU != o.mTexRepeatU || mTexRepeatV != o.mTexRepeatV))
    return false;
  return overlay == o.overlay && color == o.color && ambCoeff == o.ambCoeff && specCoeff == o.specCoeff &&
         hiliteSize == o.hiliteSize && ior == o.ior && shading == o.shading && smoothing == o.smoothing &&
         autofacetAngle == o.autofacetAngle && mKeyframeHelper == o.mKeyframeHelper;
}

bool Material::operator<(const Material& o) const {
  // The helper's address decides first, so materials with the same helper stand together, but the
  // order may differ from run to run. Each later field counts only while the earlier ones are
  // equal.
  int order = compareValues(reinterpret_cast<uintptr_t>(mKeyframeHelper), reinterpret_cast<uintptr_t>(o.mKeyframeHelper));
  if (order == 0 && textured != o.textured) order = textured ? -1 : 1;
  if (order == 0 && textured) {
    order = compareValues(mTextureHandle, o.mTextureHandle);
    if (order == 0) order = compareValues(textype, o.textype);
    if (order == 0) order = compareValues(mTexOffsetU, o.mTexOffsetU);
    if (order == 0) order = compareValues(mTexOffsetV, o.mTexOffsetV);
    if (order == 0) order = compareValues(mTexRepeatU, o.mTexRepeatU);
    if (order == 0) order = compareValues(mTexRepeatV, o.mTexRepeatV);
  }
  if (order == 0) order = compareValues(overlay, o.overlay);
  if (order == 0) order = compareValues(color, o.color);
  if (order == 0) order = compareValues(ambCoeff, o.ambCoeff);
  if (order == 0) order = compareValues(specCoeff, o.specCoeff);
  if (order == 0) order = compareValues(hiliteSize, o.hiliteSize);
  if (order == 0) order = compareValues(ior, o.ior);
  // Whether plain char is signed depends on the platform; the cast gives the same order
  // everywhere.
  if (order == 0) order = compareValues(static_cast<signed char>(shading), static_cast<signed char>(o.shading));
  if (order == 0) order = compareValues(static_cast<signed char>(smoothing), static_cast<signed char>(o.smoothing));
  if (order == 0) order = compareValues(autofacetAngle, o.autofacetAngle);
  return order < 0;
}

Color Material::effectiveColor() const { return mKeyframeHelper != nullptr ? mKeyframeHelper->getColor() : color; }

bool Material::prepare() {
  if (textured) {
    mTexture = TextureManager::getTexture(mTextureHandle);
    // The texture is cached only when the flag reports a GL context; otherwise just its file is
    // read, and the question is asked again at the next prepare.
    if (mTexture != nullptr && mTexture->isNotCached()) {
      if (namedFlags().get(kContextFlag))
        mTexture->cache();
      else
        mTexture->readFile();
    }
  }
  // True when the material itself can let something show through, by its colour's alpha or by its
  // texture's. The model alpha given to apply has no part in this answer.
  if (effectiveColor().getAlpha() < Color::kOpaque) return true;
  return textured && mTexture != nullptr && mTexture->hasAlpha();
}

void Material::apply(float modelAlpha) {
  // A handle that names no texture draws untextured, in the colour.
  if (mTexture != nullptr)
    mTexture->bind();
  else
    TextureManager::bindTexture(GL_TEXTURE_2D, 0);
  LightManager::setCurrentColor(appliedColor(modelAlpha));
}

Color Material::appliedColor(float modelAlpha) const {
  Color current = effectiveColor();
  // The product is cut to a whole number, not rounded: alpha 201 at model alpha 0.5 gives 100.5
  // and so 100.
  current.setAlpha(static_cast<unsigned>(static_cast<int>(current.getAlpha() * clampedAlpha(modelAlpha))));
  return current;
}

// A small model alpha can reach 0 through the cut in appliedColor: 200 * 0.004 = 0.8 becomes 0,
// and the answer is true whatever the texture.
bool Material::canDropFragments(float modelAlpha) const {
  // Lighting keeps the colour's alpha at every vertex; an opaque texture
  // (or none: texture 0 draws in the colour alone) makes no fragment's
  // alpha 0 where the colour's is not.
  if (appliedColor(modelAlpha).getAlpha() == 0) return true;
  return mTexture != nullptr && !mTexture->isOpaque();
}

std::ostream& Material::print(std::ostream& out) const {
  out << "Material: [textured=" << (textured ? 1 : 0) << "], ";
  if (textured) out << "[texName=" << mTextureHandle << "], [textype=" << textype << "], ";
  out << "[overlay=" << (overlay ? 1 : 0) << "], [color=" << color << "], [ambCoeff=" << ambCoeff
      << "], [specCoeff=" << specCoeff << "], [hiliteSize=" << hiliteSize << "], [ior=" << ior
      << "], [shading=" << shading << "], [smoothing=" << smoothing << "], [autofacetAngle=" << autofacetAngle
      << "], ";
  return out;
}

std::ostream& operator<<(std::ostream& out, const Material& material) { return material.print(out); }

// Null detaches the helper, and effectiveColor falls back to the stored colour.
void Material::setKeyframeHelper(graphics::KeyframeHelper* helper) {
  mKeyframeHelper = helper;
  if (helper != nullptr) helper->setUpdateWhilePaused();
}

void Material::activateAnimations(const std::string& modelPath) {
  if (mKeyframeHelper == nullptr) return;
  // The loop ends at the first index for which getAnimation returns null. Only a copy of the
  // target is put in lower case; the path is passed on as given.
  for (int i = 0; graphics::KeyframeAnimation* animation = mKeyframeHelper->getAnimation(i); ++i) {
    std::string target = animation->getTarget();
    toLowerCase(target);
    animation->setEnabled(graphics::animationTargetMatches(target, modelPath));
  }
}

bool Material::playAnimation(const std::string& name) {
  return mKeyframeHelper != nullptr && mKeyframeHelper->playAnimation(name);
}

bool Material::playAnimation(int index) { return mKeyframeHelper != nullptr && mKeyframeHelper->playAnimation(index); }

void Material::setPlaybackMode(int mode) {
  if (mKeyframeHelper != nullptr) mKeyframeHelper->setPlaybackMode(mode);
}

bool Material::animationJustFinished(const std::string& name) const {
  return mKeyframeHelper != nullptr && mKeyframeHelper->animationJustFinished(name);
}
