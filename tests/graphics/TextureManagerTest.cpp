/*
 * Checks how texture names become handles and texture objects, and how the manager's bound
 * texture, environment mode, parameters and bind statistics stand between callers and GL. All
 * calls go to static functions and no test empties the registry, so tests use names of their own
 * or compare with a count taken beforehand. Where GL calls matter, a RecordingGL is created first
 * and its calls are compared as strings. Ideal filters and wrap modes changed by a test are set
 * again at its end, because textures made later would take them.
 */
#include "graphics/AnimTexture.h"
#include "graphics/StaticTexture.h"
#include "graphics/TextureManager.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Null both for a handle without a texture and for a texture that is not animated, so a caller
// needs to test only one pointer.
graphics::AnimTexture* animationOf(int handle) {
  return dynamic_cast<graphics::AnimTexture*>(TextureManager::getTexture(handle));
}

// Only stores the two settings. They reach the ideal filters when TextureManager::init() runs, so
// this must be called before it.
void setFilterSettings(const char* mag, const char* min) {
  util::RegistryMap::lookup("user/graphics/demos/magfilter").setString(mag);
  util::RegistryMap::lookup("user/graphics/demos/minfilter").setString(min);
}

}  // namespace

TEST(TextureManager, NamesLoseTheirFolderAndLetterCase) {
  // The folder is cut, the rest lower-cased and "textures/" put in front: "models/Buggy.TGA"
  // becomes "textures/buggy.tga", so the three spellings share one handle.
  const int buggy = TextureManager::getHandle("models/Buggy.TGA");
  EXPECT_EQ(TextureManager::getHandle("buggy.tga"), buggy);
  EXPECT_EQ(TextureManager::getHandle("C:\\art\\BUGGY.tga"), buggy) << "a backslash path without slashes";
  EXPECT_EQ(TextureManager::getTexture(buggy)->getFileName(), "textures/buggy.tga");
  EXPECT_NE(dynamic_cast<graphics::StaticTexture*>(TextureManager::getTexture(buggy)), nullptr);
  // A name without an extension gets none added.
  const int sky = TextureManager::getHandle("sky");
  EXPECT_EQ(TextureManager::getTexture(sky)->getFileName(), "textures/sky");
  EXPECT_NE(sky, buggy);
  EXPECT_TRUE(TextureManager::getTexture(sky)->isNotCached()) << "registering reads no file";
}

TEST(TextureManager, HandlesOutsideTheRegistryNameNothing) {
  // Registers a texture so that the last handle, asked for below, exists even when this test runs
  // alone.
  TextureManager::getHandle("outside.tga");
  EXPECT_EQ(TextureManager::getTexture(-1), nullptr);
  // Valid handles run from 0 to the count minus 1, so the count itself is the first one out of
  // range.
  EXPECT_EQ(TextureManager::getTexture(TextureManager::getNumTextures()), nullptr);
  EXPECT_NE(TextureManager::getTexture(TextureManager::getNumTextures() - 1), nullptr);
}

TEST(TextureManager, NamesWithoutAFileOrTooLongAreRefused) {
  const int before = TextureManager::getNumTextures();
  // "textures/" takes 9 characters, so this name has 246 and its path exactly 255. One more letter
  // makes 256, which is refused.
  const std::string longest(255 - std::string("textures/").size(), 'x');
  // "models/" has nothing left once the folder is cut, while "." and "a/.." leave only a directory
  // reference.
  for (const std::string& name : {std::string(""), std::string("models/"), std::string("."), std::string("a/.."),
                                  longest + "y"}) {
    // A new capture for each name, so that the single line expected is this refusal's and not a
    // running total.
    qvtest::LogCapture log("e");
    EXPECT_EQ(TextureManager::getHandle(name), TextureManager::kNoHandle) << name;
    EXPECT_EQ(log.lines().size(), 1u) << name;
  }
  // Must come before the lookup of the longest name, which does register a texture.
  EXPECT_EQ(TextureManager::getNumTextures(), before);
  EXPECT_NE(TextureManager::getHandle(longest), TextureManager::kNoHandle) << "255 characters fit";
}

TEST(TextureManager, AnimatedNamesCountTheirFramesAndChooseThePlayMode) {
  // The digits after "_a" give the number of the last frame, not the count: a05 means frames 00 to
  // 05, six in all.
  const int lava = TextureManager::getHandle("lava_a05.tga");
  graphics::AnimTexture* animation = animationOf(lava);
  ASSERT_NE(animation, nullptr);
  std::vector<std::string> frames;
  for (int i = 0; i <= 5; ++i) frames.push_back("textures/lava_a0" + std::to_string(i) + ".tga");
  EXPECT_EQ(animation->getFrameNames(), frames);
  EXPECT_EQ(animation->getFileName(), "textures/lava_a05.tga");
  EXPECT_EQ(animation->getFramesPerSecond(), 30);
  EXPECT_EQ(animation->getPlayMode(), graphics::AnimTexture::kLoop);
  EXPECT_EQ(TextureManager::getHandle("LAVA_A05.TGA"), lava);
  EXPECT_NE(TextureManager::getHandle("lava_a04.tga"), lava) << "another last frame, another animation";

  // "bc" is not a number and counts as 0, which leaves one frame, a00. The frame's name is built
  // anew, so it differs from the name asked for.
  graphics::AnimTexture* odd = animationOf(TextureManager::getHandle("x_abc.tga"));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->getFrameNames(), (std::vector<std::string>{"textures/x_a00.tga"}));

  struct Case {
    const char* name;
    int mode;
  };
  // The part before "_a" picks the mode: p with digits gives ping-pong, l with digits or no such
  // part gives a loop. The 12 has no effect on the frames, since a09 gives ten in all three cases.
  for (const Case& c : {Case{"pump_p12_a09.tga", graphics::AnimTexture::kPingPong},
                        Case{"pump_l12_a09.tga", graphics::AnimTexture::kLoop},
                        Case{"pump_a09.tga", graphics::AnimTexture::kLoop}}) {
    graphics::AnimTexture* pump = animationOf(TextureManager::getHandle(c.name));
    ASSERT_NE(pump, nullptr) << c.name;
    EXPECT_EQ(pump->getPlayMode(), c.mode) << c.name;
    EXPECT_EQ(pump->getFrameNames().size(), 10u) << c.name;
  }
  // All 46 names are kept at registration. The limit of 30 frames applies only when the animation
  // is cached.
  EXPECT_EQ(animationOf(TextureManager::getHandle("fire_a45.tga"))->getFrameNames().size(), 46u);
  EXPECT_EQ(animationOf(TextureManager::getHandle("fire_a45.tga"))->getFrameNames()[45], "textures/fire_a45.tga");
}

TEST(TextureManager, TheBoundTextureIsCachedUntilEveryTextureIsCached) {
  RecordingGL gl;
  // Three requests give one GL call: the second names the texture already bound, and the third is
  // for a target other than GL_TEXTURE_2D.
  TextureManager::bindTexture(GL_TEXTURE_2D, 7);
  TextureManager::bindTexture(GL_TEXTURE_2D, 7);
  TextureManager::bindTexture(GL_TEXTURE_1D, 8);
  EXPECT_EQ(gl.callsNamed({"glBindTexture"}), (std::vector<std::string>{glCall("glBindTexture", GL_TEXTURE_2D, 7)}));
  EXPECT_EQ(TextureManager::getBoundTexture(), 7);
  // Afterwards the manager remembers no bound texture (-1), so the next bind of 7 has to reach GL
  // again although 7 was the last one bound here.
  TextureManager::cacheAll();
  EXPECT_EQ(TextureManager::getBoundTexture(), -1);
  gl.clear();
  TextureManager::bindTexture(GL_TEXTURE_2D, 7);
  EXPECT_EQ(gl.callsNamed({"glBindTexture"}), (std::vector<std::string>{glCall("glBindTexture", GL_TEXTURE_2D, 7)}));
  TextureManager::uncacheAll();
  EXPECT_EQ(TextureManager::getBoundTexture(), -1);
}

TEST(TextureManager, TheEnvironmentModeIsCached) {
  RecordingGL gl;
  // Setting the mode already in force sends nothing, whichever mode that is, so the recorded calls
  // begin with GL_DECAL.
  TextureManager::setEnvMode(TextureManager::getEnvMode());
  TextureManager::setEnvMode(GL_DECAL);
  TextureManager::setEnvMode(GL_DECAL);
  // Ending on a mode other than GL_DECAL lets the first GL_DECAL go through again if the test is
  // repeated in the same process.
  TextureManager::setEnvMode(GL_MODULATE);
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL),
                                                  glCall("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)}));
}

TEST(TextureManager, ActualParametersReachGLEveryTime) {
  RecordingGL gl;
  qvtest::LogCapture log("ewi");
  // Sent twice on purpose: unlike binds and the environment mode, an unchanged value is passed on
  // to GL again.
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  // Another target is dropped without a GL call or a log line, and its GL_REPEAT is not
  // remembered: the value read back below is still GL_CLAMP.
  TextureManager::setActualTexParameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 0);
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP),
                                                  glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP)}));
  EXPECT_EQ(TextureManager::getActualTexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
  // An unknown name is answered with GL_INVALID_ENUM in place of a value, along with a warning.
  EXPECT_EQ(TextureManager::getActualTexParameter(GL_TEXTURE_BORDER_COLOR), GL_INVALID_ENUM);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Info: Updating OpenGL.", "Info: Updating OpenGL.",
                                      "Warn: TextureManager::setActualTexParameter called with an unknown parameter name.",
                                      "Warn: TextureManager::getActualTexParameter called with an invalid argument."}));
}

TEST(TextureManager, IdealParametersAreTakenByTexturesMadeAfterThem) {
  // Kept so that the wrap mode can be put back for textures made later.
  const GLint savedS = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  TextureManager::setIdealTexParameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP) << "other targets are ignored";
  EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_BORDER_COLOR), GL_INVALID_ENUM);
  {
    qvtest::LogCapture log("w");
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 0);
    EXPECT_EQ(log.text(), "Warn: TextureManager::setIdealTexParameter called with an unknown parameter name.\n");
  }
  // A texture takes the ideal parameters when it is constructed. This one keeps GL_CLAMP although
  // the old mode is put back before it is cached.
  graphics::StaticTexture clamped("textures/clamped.tga");
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, savedS);
  RecordingGL gl;
  const uint8_t pixel[3] = {1, 2, 3};
  // A picture in memory uploads in its constructor, so its calls are cleared before the older
  // texture is cached. The first parameter call seen below is then the older texture's.
  graphics::StaticTexture made(pixel, 1, 1, 3);
  gl.clear();
  {
    qvtest::LogCapture quiet("");
    clamped.cache();
  }
  EXPECT_EQ(gl.callsNamed({"glTexParameteri"})[0], glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP));
}

TEST(TextureManager, FilterSettingsChooseTheIdealFilters) {
  struct Case {
    const char* mag;
    const char* min;
    GLint magFilter;
    GLint minFilter;
    const char* warning;
  };
  // Magnification has no mipmaps, so GL_NEAREST_MIPMAP_LINEAR is cut down to GL_NEAREST for it.
  // Names must match in letter case: "gl_nearest" is unknown and falls back to GL_LINEAR with a
  // warning. A bad name in one setting leaves the other setting in force.
  const Case cases[] = {
      {"", "", GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, ""},
      {"", "GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, ""},
      {"GL_NEAREST_MIPMAP_LINEAR", "GL_NEAREST", GL_NEAREST, GL_NEAREST, ""},
      {"gl_nearest", "GL_LINEAR", GL_LINEAR, GL_LINEAR,
       "Warn: TextureManager::init: unknown filter 'gl_nearest' in user/graphics/demos/magfilter, using GL_LINEAR.\n"},
      {"GL_LINEAR", "bilinear", GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST,
       "Warn: TextureManager::init: unknown filter 'bilinear' in user/graphics/demos/minfilter, using "
       "GL_LINEAR_MIPMAP_NEAREST.\n"},
  };
  for (const Case& c : cases) {
    setFilterSettings(c.mag, c.min);
    qvtest::LogCapture log("w");
    TextureManager::init();
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER), c.magFilter) << c.mag;
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MIN_FILTER), c.minFilter) << c.min;
    // init() also publishes the chosen filters as named parameters, which must agree with the
    // ideal ones.
    EXPECT_EQ(namedGLParams().get("userMagFilter"), c.magFilter) << c.mag;
    EXPECT_EQ(namedGLParams().get("userMinFilter"), c.minFilter) << c.min;
    EXPECT_EQ(log.text(), c.warning);
  }
  setFilterSettings("", "");
  // init() has replaced the ideal filters. GL_NEAREST is also what the Filters guard of the
  // texture tests leaves behind.
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

TEST(TextureManager, BindStatisticsCountBindsAndDistinctTextures) {
  TextureManager::resetBindStatistics();
  RecordingGL gl;
  // Makes 3 the bound texture, which recordBind compares its argument with.
  TextureManager::bindTexture(GL_TEXTURE_2D, 3);
  TextureManager::recordBind(3, 100);  // already bound: not counted
  TextureManager::recordBind(4, 200);
  // recordBind does not change the bound texture, so 4 counts again. The binds are 4, 4 and 5: 200
  // + 200 + 50 = 450 bytes, while the distinct textures 4 and 5 hold 200 + 50 = 250.
  TextureManager::recordBind(4, 200);
  TextureManager::recordBind(5, 50);
  EXPECT_EQ(TextureManager::getBindCount(), 3);
  EXPECT_EQ(TextureManager::getDistinctTextureCount(), 2);
  EXPECT_EQ(TextureManager::getBoundBytes(), 450);
  EXPECT_EQ(TextureManager::getDistinctBytes(), 250);
  TextureManager::resetBindStatistics();
  EXPECT_EQ(TextureManager::getBindCount() + TextureManager::getDistinctTextureCount() +
                TextureManager::getBoundBytes() + TextureManager::getDistinctBytes(),
            0);
}
