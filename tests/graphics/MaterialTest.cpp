/*
 * Checks how materials are shared, judged transparent, applied, printed and linked to animations.
 * A test builds a material, often adds it to the registry or calls prepare() and apply(), then
 * reads the outcome from the registry, the recorded GL calls or LightManager's current colour. The
 * registry, texture manager and LightManager are reached through static calls, so registry tests
 * compare indices and counts obtained on the spot instead of fixed numbers.
 */
#include "EngineFlags.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Material.h"
#include "graphics/MaterialRegistry.h"
#include "graphics/TextureManager.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Googletest builds a new fixture for each test, so the flags and the GL recorder exist before the
// test body runs.
struct Materials : ::testing::Test {
  EngineFlags flags;
  RecordingGL gl;
};

// The colour is white, so materials made here differ only in texture name and alpha unless a test
// changes more.
Material textured(const char* name, int alpha = 255) {
  Material m(name);
  m.color = Color(255, 255, 255, alpha);
  return m;
}

}  // namespace

TEST_F(Materials, TheRegistryKeepsOneEntryPerDistinctMaterial) {
  // The names differ in folder and letter case but lead to one texture handle, so the second add
  // returns the first index and its own spelling is dropped.
  const int crate = MaterialRegistry::addMaterial(textured("models/Crate.tga"));
  EXPECT_EQ(MaterialRegistry::addMaterial(textured("crate.tga")), crate) << "two names of one texture handle";
  EXPECT_EQ(MaterialRegistry::getMaterial(crate)->texName, std::string("models/Crate.tga")) << "the first kept";

  graphics::KeyframeHelper helper;
  Material animated = textured("crate.tga");
  // Attaching the helper also changes the helper itself: it is told to update while paused.
  animated.setKeyframeHelper(&helper);
  EXPECT_TRUE(helper.getUpdateWhilePaused()) << "material colours animate while paused";
  const int other = MaterialRegistry::addMaterial(animated);
  EXPECT_NE(other, crate) << "only the keyframe helper differs";

  Material plain, shifted;
  plain.color = shifted.color = Color(1, 2, 3, 255);
  shifted.mTexOffsetU = 0.5f;
  shifted.mTexRepeatV = 3.0f;
  EXPECT_TRUE(plain == shifted) << "untextured: offsets and repeats do not count";
  // The two adds may run in either order; whichever runs second must find the entry of the first.
  EXPECT_EQ(MaterialRegistry::addMaterial(shifted), MaterialRegistry::addMaterial(plain));
  Material shiftedTexture = textured("crate.tga");
  shiftedTexture.mTexOffsetU = 0.5f;
  EXPECT_FALSE(shiftedTexture == textured("crate.tga")) << "textured: they do";
  // Ordering has to agree with equality: unequal materials are ordered one way or the other, equal
  // ones neither way.
  EXPECT_TRUE(shiftedTexture < textured("crate.tga") || textured("crate.tga") < shiftedTexture);
  EXPECT_FALSE(plain < shifted || shifted < plain) << "equal materials are not ordered";
}

TEST_F(Materials, LookupsOutsideTheRegistryNameNone) {
  // This add guarantees a non-empty list, so count - 1 is a valid index even when the test runs
  // alone.
  MaterialRegistry::addMaterial(Material());
  const int count = static_cast<int>(MaterialRegistry::getMaterialList().size());
  EXPECT_EQ(MaterialRegistry::getMaterial(-1), nullptr);
  EXPECT_EQ(MaterialRegistry::getMaterial(count), nullptr);
  EXPECT_NE(MaterialRegistry::getMaterial(count - 1), nullptr);
}

TEST_F(Materials, ANullTextureNameLeavesTheMaterialUntextured) {
  // The capture has to be in place before the constructor runs, as the message is logged from
  // there.
  qvtest::LogCapture log("e");
  Material m(nullptr);
  EXPECT_EQ(log.text(), "Material::Material(): File passed is NULL, material is uninitialized.\n");
  EXPECT_FALSE(m.textured);
}

TEST_F(Materials, PrepareTellsTransparencyFromTheColourAndTheTexturesAlpha) {
  qvtest::fileTarga("textures/matopaque.tga", 4, 4, 3);
  qvtest::fileTarga("textures/matalpha.tga", 4, 4, 4);
  // Only a full 255 counts as opaque, so 254 is already transparent. A texture with alpha makes
  // the material transparent even at 255.
  struct Case {
    const char* texture;
    int alpha;
    bool transparent;
  } cases[] = {{"matopaque.tga", 255, false}, {"matopaque.tga", 254, true}, {"matalpha.tga", 255, true},
               {nullptr, 255, false},          {nullptr, 128, true}};
  for (const Case& c : cases) {
    Material m = c.texture != nullptr ? textured(c.texture, c.alpha) : Material();
    // Needed for the untextured cases, where Material() was built without the case's alpha.
    m.color.setAlpha(static_cast<unsigned>(c.alpha));
    EXPECT_EQ(m.prepare(), c.transparent) << (c.texture ? c.texture : "untextured") << " " << c.alpha;
  }
}

TEST_F(Materials, WithoutAContextPrepareReadsThePictureAndUploadsOnlyOnceThereIsOne) {
  qvtest::fileTarga("textures/matlater.tga", 4, 4, 4);
  Material m = textured("matlater.tga");
  // Fetched before the first prepare() so that the same object can be watched going from not
  // cached to cached.
  graphics::Texture* texture = TextureManager::getTexture(m.mTextureHandle);
  EXPECT_TRUE(m.prepare()) << "the picture was read: it has alpha";
  EXPECT_EQ(gl.texImages().size(), 0u);
  EXPECT_TRUE(texture->isNotCached());
  namedFlags().set("haveOpenGLContext", true);
  m.prepare();
  EXPECT_EQ(gl.texImages().size(), 1u) << "uploaded once a context exists";
  EXPECT_FALSE(texture->isNotCached());
  // The recorder was not cleared, so a count still at 1 means this third call uploaded nothing.
  m.prepare();
  EXPECT_EQ(gl.texImages().size(), 1u) << "a cached texture is left alone";
  EXPECT_EQ(m.getTexture(), texture);
}

TEST_F(Materials, AHandleThatNamesNoTextureDrawsInTheColourAlone) {
  Material m;
  // The texture is claimed by hand, with a handle that leads to no texture, so getTexture() yields
  // null and prepare() has just the alpha to go by.
  m.textured = true;
  m.mTextureHandle = 1 << 20;
  m.color = Color(10, 20, 30, 254);
  EXPECT_TRUE(m.prepare()) << "decided from the colour";
  EXPECT_EQ(m.getTexture(), nullptr);
  m.color.setAlpha(255);
  EXPECT_FALSE(m.prepare());
  // Binding 7 first makes the bind of 0 a real change, and clear() drops that setup call, leaving
  // only what apply() sends.
  TextureManager::bindTexture(GL_TEXTURE_2D, 7);
  gl.clear();
  m.apply(1.0f);
  EXPECT_EQ(gl.calls(), std::vector<std::string>{glCall("glBindTexture", GL_TEXTURE_2D, 0)});
  EXPECT_FLOAT_EQ(LightManager::getCurrentColor()[0], 10.0f / 255.0f);
}

TEST_F(Materials, ApplyScalesTheAlphaByteByTheModelsAlphaWithinZeroAndOne) {
  Material m = textured("crate.tga", 200);
  m.prepare();
  const struct {
    float modelAlpha;
    int byte;
  } cases[] = {{1.0f, 200}, {0.5f, 100}, {1.5f, 200}, {-0.5f, 0}};
  for (const auto& c : cases) {
    m.apply(c.modelAlpha);
    EXPECT_FLOAT_EQ(LightManager::getCurrentColor()[3], c.byte / 255.0f) << c.modelAlpha;
  }
  Material opaque = textured("crate.tga");
  opaque.apply(1.5f);
  EXPECT_FLOAT_EQ(LightManager::getCurrentColor()[3], 1.0f) << "1.5 gives 255, not the low byte of 382";
  // 255 * 0.998 is 254.49, which ends up as the byte 254.
  opaque.apply(0.998f);
  EXPECT_FLOAT_EQ(LightManager::getCurrentColor()[3], 254.0f / 255.0f);
}

TEST_F(Materials, TheTextFormListsTheFieldsEachClosedByABracket) {
  Material m = textured("crate.tga");
  m.ambCoeff = 0.5f;
  m.shading = 'p';
  m.smoothing = 's';
  m.autofacetAngle = 30.0f;
  std::ostringstream text;
  text << m;
  // The texName field prints the texture handle, not the file name. The trailing comma and space
  // belong to the format.
  EXPECT_EQ(text.str(), "Material: [textured=1], [texName=" + std::to_string(m.mTextureHandle) +
                            "], [textype=0], [overlay=0], [color=Color Object, [255,255,255,255]], [ambCoeff=0.5], "
                            "[specCoeff=0], [hiliteSize=0], [ior=0], [shading=p], [smoothing=s], [autofacetAngle=30], ");
  // Without a texture the texName and textype fields are left out altogether.
  Material plain;
  plain.color = Color(1, 2, 3, 4);
  std::ostringstream plainText;
  plain.print(plainText);
  EXPECT_EQ(plainText.str(),
            "Material: [textured=0], [overlay=0], [color=Color Object, [1,2,3,4]], [ambCoeff=0], [specCoeff=0], "
            "[hiliteSize=0], [ior=0], [shading=f], [smoothing=f], [autofacetAngle=0], ");
}

TEST_F(Materials, AnimationsBindToTheModelPathsTheirTargetNames) {
  graphics::KeyframeHelper helper;
  // Animations are numbered in the order they are added, which the getAnimation() indices below
  // rely on.
  helper.addAnimation(graphics::KeyframeAnimation("wave", "Robot/*", 0, 1));
  helper.addAnimation(graphics::KeyframeAnimation("any", "", 0, 1));
  helper.addAnimation(graphics::KeyframeAnimation("exact", "/ship/arm", 0, 1));
  Material m;
  m.setKeyframeHelper(&helper);
  const struct {
    const char* path;
    bool wave, exact;
  } cases[] = {{"robot", true, false},  {"robot/arm", true, false}, {"robotx", true, false},
               {"rob", false, false},   {"other", false, false},    {"/ship/arm", false, true}};
  for (const auto& c : cases) {
    // Each call decides anew for every animation: "wave", enabled by "robotx", is disabled again
    // by "rob".
    m.activateAnimations(c.path);
    EXPECT_EQ(helper.getAnimation(0)->isEnabled(), c.wave) << c.path;
    EXPECT_TRUE(helper.getAnimation(1)->isEnabled()) << "an empty target: every model " << c.path;
    EXPECT_EQ(helper.getAnimation(2)->isEnabled(), c.exact) << c.path;
  }
  // A material without a helper answers false to both questions.
  Material none;
  EXPECT_FALSE(none.playAnimation("wave"));
  EXPECT_FALSE(none.animationJustFinished("wave"));
}
