/*
 * Checks static and animated textures by the GL calls and pixels they produce. A typical test
 * files a small Targa picture under a name, sets the ideal filters, constructs a texture and calls
 * cache(), which reads the picture, checks it and uploads it. The filters must be set before the
 * construction, since a texture takes them then, and the RecordingGL must exist before anything
 * that reaches GL. Animated textures go the same way for each frame, and bind() then picks the
 * frame by the clock.
 */
#include "TestClock.h"
#include "graphics/AnimTexture.h"
#include "graphics/StaticTexture.h"
#include "graphics/TextureManager.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Textures made while it lives take these filters.
struct Filters {
  // The minification filter also decides how much is uploaded: a mipmap filter sends every level
  // down to 1x1, GL_LINEAR or GL_NEAREST only level 0.
  Filters(GLint min, GLint mag = GL_LINEAR) {
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  }
  // Sets GL_NEAREST whatever was in force before, so a guard made inside another one also ends the
  // outer one's filters.
  ~Filters() {
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
};

std::string size(const RecordingGL::TexImage& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height);
}

// One entry for each upload, in order, as level and size: "1:2x1" is level 1, two wide and one
// high.
std::vector<std::string> uploadedSizes(const RecordingGL& gl) {
  std::vector<std::string> sizes;
  for (const auto& image : gl.texImages()) sizes.push_back(std::to_string(image.level) + ":" + size(image));
  return sizes;
}

// The frame the texture binds now, by its GL name.
int boundFrame(graphics::AnimTexture& texture) {
  // bind() chooses the frame from the current time. The GL name it leaves bound is then looked up
  // among the frames, and -1 means that no frame's name is bound.
  texture.bind();
  for (int i = 0; i < texture.getNumFrames(); ++i) {
    if (texture.getGLName(i) == TextureManager::getBoundTexture()) return i;
  }
  return -1;
}

// Returns the names of all frames but files no picture for the one numbered missing. The default
// of -1 matches no frame, so every frame gets a 4 by 4 picture.
std::vector<std::string> frameFiles(const std::string& stem, int count, int bytesPerPixel = 3, int missing = -1) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Holds 63 characters and the terminator. Folder, frame number and extension take 17 of them,
    // so a stem may have up to 46 before snprintf cuts the name.
    char name[64];
    std::snprintf(name, sizeof name, "textures/%s_a%02d.tga", stem.c_str(), i);
    names.push_back(name);
    if (i != missing) qvtest::fileTarga(name, 4, 4, bytesPerPixel);
  }
  return names;
}

}  // namespace

TEST(StaticTexture, AWidthThatIsNotAPowerOfTwoUpTo256UploadsNothing) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  // 512 is a power of two but above 256, and 3 is within the range but not a power of two.
  for (int width : {512, 3}) {
    const std::string name = "textures/wide" + std::to_string(width) + ".tga";
    qvtest::fileTarga(name, width, 4);
    graphics::StaticTexture texture(name);
    qvtest::LogCapture log("e");
    texture.cache();
    EXPECT_EQ(log.text(), "StaticTexture: cache(): Texture " + name + " has invalid width.\n");
    // A refused picture still counts as cached, with GL name 0, where a texture that was never
    // cached has -1.
    EXPECT_FALSE(texture.isNotCached()) << "cached, without a GL texture";
    EXPECT_EQ(texture.getGLName(), 0);
  }
  // The width of 4 passes, so it is the height of 300 that gets reported.
  qvtest::fileTarga("textures/tall.tga", 4, 300);
  graphics::StaticTexture tall("textures/tall.tga");
  qvtest::LogCapture log("e");
  tall.cache();
  EXPECT_EQ(log.text(), "StaticTexture: cache(): Texture textures/tall.tga has invalid height.\n");
  EXPECT_EQ(gl.count("glTexImage2D") + gl.count("glGenTextures"), 0);
  gl.clear();
  // With no GL texture to delete, uncaching does nothing at all, and the texture goes on counting
  // as cached.
  tall.uncache();
  EXPECT_TRUE(gl.calls().empty()) << "nothing to delete";
  EXPECT_FALSE(tall.isNotCached());
}

TEST(StaticTexture, PicturesWiderThanEightToOneAreWarnedAboutAndStillUploaded) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  // 256 / 16 = 16 is above the limit and warned about. 256 / 32 = 8 lies exactly on it and passes
  // without a message.
  qvtest::fileTarga("textures/strip16.tga", 256, 16);
  qvtest::fileTarga("textures/strip32.tga", 256, 32, 4);
  graphics::StaticTexture strip16("textures/strip16.tga");
  graphics::StaticTexture strip32("textures/strip32.tga");
  qvtest::LogCapture log("e");
  strip16.cache();
  EXPECT_EQ(log.text(),
            "StaticTexture: cache(): Texture textures/strip16.tga has an aspect ratio of 16.000000 (more than 8 to "
            "1).  May not work on 3dfx hardware (it'll look untextured where the texture was supposed to be.)\n");
  log.clear();
  strip32.cache();
  EXPECT_EQ(log.text(), "");
  // Bytes per pixel choose the format: 3 gives GL_RGB, 4 gives GL_RGBA. The last argument takes
  // the place of the pixel pointer, whose value the test cannot know.
  EXPECT_EQ(gl.callsNamed({"glTexImage2D"}),
            (std::vector<std::string>{
                glCall("glTexImage2D", GL_TEXTURE_2D, 0, 3, 256, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, &gl),
                glCall("glTexImage2D", GL_TEXTURE_2D, 0, 4, 256, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, &gl)}));
  EXPECT_FALSE(strip16.hasAlpha());
  EXPECT_TRUE(strip32.hasAlpha());
}

// Opaque: no texel below full alpha, in any frame (pictures without alpha
// are); a flat mesh's depth mark keeps the texture only where it is not.
TEST(StaticTexture, ATextureIsOpaqueWhenNoTexelOfAnyFrameHasAlphaBelowFull) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  struct Case {
    const char* name;
    int bytesPerPixel;
    std::vector<uint8_t> pixels;
    bool opaque;
  };
  // Each picture has two texels. With four bytes per pixel the fourth is alpha, and a single texel
  // at 128 or 0 is enough to make the texture not opaque.
  for (const Case& c : {Case{"textures/rgb.tga", 3, {1, 2, 3, 4, 5, 6}, true},
                        Case{"textures/full.tga", 4, {1, 2, 3, 255, 4, 5, 6, 255}, true},
                        Case{"textures/clear.tga", 4, {1, 2, 3, 255, 4, 5, 6, 0}, false},
                        Case{"textures/half.tga", 4, {1, 2, 3, 128, 4, 5, 6, 255}, false}}) {
    qvtest::fileTarga(c.name, 2, 1, c.bytesPerPixel, c.pixels);
    graphics::StaticTexture texture(c.name);
    EXPECT_FALSE(texture.isOpaque()) << c.name << " is not known before it is cached";
    texture.cache();
    EXPECT_EQ(texture.isOpaque(), c.opaque) << c.name;
    // The second round shows that the answer stays right when the picture is read again.
    texture.uncache();
    texture.cache();
    EXPECT_EQ(texture.isOpaque(), c.opaque) << c.name << " cached again";
  }
  const uint8_t inMemory[8] = {1, 2, 3, 255, 4, 5, 6, 0};
  EXPECT_FALSE(graphics::StaticTexture(inMemory, 2, 1, 4).isOpaque());
  // The same bytes read as three per pixel: only the first six are used, and the 255 among them is
  // a colour.
  EXPECT_TRUE(graphics::StaticTexture(inMemory, 2, 1, 3).isOpaque());
  // Frames of alpha 0 (the files' pixels are zero) and frames without alpha.
  graphics::AnimTexture clear(frameFiles("clearframes", 2, 4), 30, graphics::AnimTexture::kLoop);
  clear.cache();
  EXPECT_FALSE(clear.isOpaque());
  graphics::AnimTexture solid(frameFiles("solidframes", 2, 3), 30, graphics::AnimTexture::kLoop);
  solid.cache();
  EXPECT_TRUE(solid.isOpaque());
}

TEST(StaticTexture, CachingNamesBindsParametersThenUploadsTheRightPixels) {
  RecordingGL gl;
  // The two filters differ, so that the parameter calls below show which one went to which name.
  Filters filters(GL_NEAREST, GL_LINEAR);
  qvtest::fileTarga("textures/quad.tga", 2, 1, 3, {10, 20, 30, 40, 50, 60});
  graphics::StaticTexture texture("textures/quad.tga");
  EXPECT_EQ(texture.getGLName(), -1);
  {
    qvtest::LogCapture log("w");
    texture.cache();
    EXPECT_EQ(log.text(), "Warn: Caching static texture textures/quad.tga...\n");
  }
  // The order matters to GL: parameters and images apply to the texture bound at that moment, so
  // the name must be generated and bound first.
  EXPECT_EQ(gl.calls(),
            (std::vector<std::string>{
                glCall("glGenTextures", 1, &gl), glCall("glBindTexture", GL_TEXTURE_2D, texture.getGLName()),
                glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT),
                glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
                glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
                glCall("glTexImage2D", GL_TEXTURE_2D, 0, 3, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &gl)}));
  EXPECT_EQ(gl.texImages()[0].pixels, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
  gl.clear();
  // Caching does not leave this texture as the manager's bound one, so the first bind() still
  // reaches GL. The second is dropped as a repeat.
  texture.bind();
  texture.bind();
  EXPECT_EQ(gl.callsNamed({"glBindTexture"}),
            (std::vector<std::string>{glCall("glBindTexture", GL_TEXTURE_2D, texture.getGLName())}));
  gl.clear();
  texture.uncache();
  EXPECT_TRUE(texture.isNotCached());
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glDeleteTextures", 1, &gl)}));
}

TEST(StaticTexture, AMissingPictureShowsTheGreenAndPinkPattern) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  // No picture is filed under this name, so caching has to fall back to the built-in pattern.
  graphics::StaticTexture texture("textures/nowhere.tga");
  qvtest::LogCapture log("e");
  texture.cache();
  EXPECT_TRUE(log.contains("MISSING ASSET?: Error opening file (textures/nowhere.tga).\n"));
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: Error occurred while reading texture textures/nowhere.tga from file.\n"));
  ASSERT_EQ(gl.texImages().size(), 1u);
  const RecordingGL::TexImage& image = gl.texImages()[0];
  ASSERT_EQ(size(image), "32x32");
  EXPECT_EQ(image.format, static_cast<GLenum>(GL_RGB));
  // 0 and 31 are the picture's edges, 15 and 16 the two sides of the line between quadrants, so a
  // boundary off by one would show.
  for (int y : {0, 15, 16, 31}) {
    for (int x : {0, 15, 16, 31}) {
      // Rows are stored one after another with three bytes per pixel: x = 15, y = 16 starts at (16
      // * 32 + 15) * 3 = 1581.
      const uint8_t* p = &image.pixels[static_cast<size_t>(y * 32 + x) * 3];
      // Pink where exactly one coordinate is in its upper half: (16, 0) is pink, (0, 0) and (16,
      // 16) are green.
      const bool pink = (x >= 16) != (y >= 16);
      EXPECT_EQ(std::vector<uint8_t>(p, p + 3), pink ? (std::vector<uint8_t>{255, 128, 192})
                                                     : (std::vector<uint8_t>{0, 255, 0}))
          << x << "," << y;
    }
  }
}

TEST(StaticTexture, MipmapsAreAveragedFromThePreviousLevelsFloats) {
  RecordingGL gl;
  Filters filters(GL_LINEAR_MIPMAP_NEAREST);
  // Reds 1, 2, 2, 3: level 1 holds 1.5 and 2.5 (bytes 1 and 2), level 2 the
  // mean of those floats, 2, where the mean of the bytes would give 1.
  qvtest::fileTarga("textures/row.tga", 4, 1, 3, {1, 0, 0, 2, 0, 0, 2, 0, 0, 3, 0, 255});
  graphics::StaticTexture row("textures/row.tga");
  row.cache();
  // Width and height are halved until both are 1. A side that is already 1 stays there while the
  // other goes on shrinking.
  EXPECT_EQ(uploadedSizes(gl), (std::vector<std::string>{"0:4x1", "1:2x1", "2:1x1"}));
  // The last pixel's blue of 255 shows the same rule: level 1 holds 127.5, written as 127, and
  // level 2 holds 63.75, written as 63. Fractions are cut off only in the bytes, not in the values
  // carried on.
  EXPECT_EQ(gl.texImages()[1].pixels, (std::vector<uint8_t>{1, 0, 0, 2, 0, 127}));
  EXPECT_EQ(gl.texImages()[2].pixels, (std::vector<uint8_t>{2, 0, 63}));
  gl.clear();

  // 8 by 2 with alpha: four-pixel means, then rows of two.
  std::vector<uint8_t> pixels(8 * 2 * 4, 0);
  // Both rows get the reds 0, 10, up to 70, so averaging the rows leaves red alone, while alpha
  // differs between the rows and is halved.
  for (int x = 0; x < 8; ++x) {
    pixels[static_cast<size_t>(x) * 4] = static_cast<uint8_t>(x * 10);  // red along both rows
    pixels[static_cast<size_t>(8 + x) * 4] = static_cast<uint8_t>(x * 10);
    pixels[static_cast<size_t>(8 + x) * 4 + 3] = 200;  // alpha in the second row
  }
  qvtest::fileTarga("textures/block.tga", 8, 2, 4, pixels);
  graphics::StaticTexture block("textures/block.tga");
  block.cache();
  EXPECT_EQ(uploadedSizes(gl), (std::vector<std::string>{"0:8x2", "1:4x1", "2:2x1", "3:1x1"}));
  EXPECT_EQ(gl.texImages()[1].format, static_cast<GLenum>(GL_RGBA));
  // Pixel 1 of level 1: reds 20, 30, 20, 30 and alphas 0, 0, 200, 200.
  EXPECT_EQ(std::vector<uint8_t>(gl.texImages()[1].pixels.begin() + 4, gl.texImages()[1].pixels.begin() + 8),
            (std::vector<uint8_t>{25, 0, 0, 100}));
  // (0 + 10 + ... + 70) / 8 = 280 / 8 = 35.
  EXPECT_EQ(gl.texImages()[3].pixels[0], 35) << "the mean red of the whole picture";
}

TEST(StaticTexture, ALinearMinificationUploadsOneLevel) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  // An 8 by 8 picture could have four levels, so a single upload is the filter's doing and not the
  // size's.
  qvtest::fileTarga("textures/onelevel.tga", 8, 8);
  graphics::StaticTexture texture("textures/onelevel.tga");
  texture.cache();
  EXPECT_EQ(uploadedSizes(gl), (std::vector<std::string>{"0:8x8"}));
}

TEST(StaticTexture, APictureInMemoryUploadsAtOnce) {
  RecordingGL gl;
  Filters filters(GL_NEAREST);
  const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The constructor uploads by itself, so the recorder and the filters have to be in place before
  // it.
  graphics::StaticTexture texture(pixels, 2, 1, 4);
  EXPECT_FALSE(texture.isNotCached());
  EXPECT_TRUE(texture.hasAlpha());
  EXPECT_EQ(texture.getFileName(), "");
  ASSERT_EQ(gl.texImages().size(), 1u);
  EXPECT_EQ(gl.texImages()[0].pixels, std::vector<uint8_t>(pixels, pixels + 8));
}

TEST(StaticTexture, ReadingTheFileOnlyLearnsWhetherItHasAlpha) {
  RecordingGL gl;
  qvtest::fileTarga("textures/alpha.tga", 2, 2, 4);
  graphics::StaticTexture alpha("textures/alpha.tga");
  alpha.readFile();
  EXPECT_TRUE(alpha.hasAlpha());
  EXPECT_TRUE(alpha.isNotCached());
  graphics::StaticTexture missing("textures/no-alpha-here.tga");
  // Set to true first, so that the false below proves that a failed read clears the flag.
  missing.setHasAlpha(true);
  qvtest::LogCapture log("e");
  missing.readFile();
  EXPECT_FALSE(missing.hasAlpha());
  EXPECT_EQ(log.text(), "MISSING ASSET?: Error opening file (textures/no-alpha-here.tga).\n");
  // readFile() made no GL call in either case, so it can run without uploading anything.
  EXPECT_TRUE(gl.calls().empty());
}

TEST(AnimTexture, PingPongOnceAndLoopFollowTheClock) {
  RecordingGL gl;
  TestClock clock;
  const std::vector<std::string> names = frameFiles("swing", 3);
  graphics::AnimTexture texture(names, 30, graphics::AnimTexture::kPingPong);
  texture.cache();
  ASSERT_EQ(texture.getNumFrames(), 3);
  // 30 frames a second against 32 clock steps: steps 0, 2, 3, 4, 5 and 6
  // fall in frame counts 0 to 5.
  std::vector<int> shown;
  int steps = 0;
  // A step is 30 / 32 of a frame, cut to a whole number: step 2 gives 1.875, frame count 1, and
  // step 6 gives 5.625, frame count 5. Ping-pong over three frames repeats after four counts: 0,
  // 1, 2, 1, then 0 again.
  for (int at : {0, 2, 3, 4, 5, 6}) {
    // The clock moves by a difference, while the list holds positions counted from the start.
    clock.step(at - steps);
    steps = at;
    shown.push_back(boundFrame(texture));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 0, 1}));
  texture.setPlayMode(graphics::AnimTexture::kOnce);
  // The time still stands at frame count 5, beyond the last frame, so once-mode shows frame 2
  // without any further step.
  EXPECT_EQ(boundFrame(texture), 2);
  clock.step(40);
  EXPECT_EQ(boundFrame(texture), 2) << "once-mode rests on the last frame";
  texture.setPlayMode(graphics::AnimTexture::kLoop);
  texture.restart();
  // Counted from the restart: 4 * 30 / 32 = 3.75, so frame count 3, which wraps to frame 0 of
  // three.
  clock.step(4);  // frame count 3
  EXPECT_EQ(boundFrame(texture), 0);
  // Puts the clock back behind the moment of the restart, which makes the animation's own time
  // negative.
  clock.clock->resetClocks();
  clock.clock->setPaused(false);
  EXPECT_EQ(boundFrame(texture), 0) << "before the start: frame 0";
  texture.setPlayMode(7);
  EXPECT_EQ(boundFrame(texture), 0);
}

TEST(AnimTexture, EveryModeShowsTheOnlyFrameOfAOneFrameAnimation) {
  RecordingGL gl;
  graphics::AnimTexture texture(frameFiles("single", 1), 30, graphics::AnimTexture::kPingPong);
  texture.cache();
  ASSERT_EQ(texture.getNumFrames(), 1);
  // A ping-pong over n frames repeats after 2n - 2 counts, which is 0 for one frame, so a single
  // frame must not be handled by dividing by that length.
  for (int mode : {0, 1, 2, 3}) {
    texture.setPlayMode(mode);
    for (float t : {0.0f, 0.5f, 12345.0f, -3.0f}) EXPECT_EQ(texture.frameAt(t), 0) << mode << " " << t;
  }
  graphics::AnimTexture empty({}, 30, graphics::AnimTexture::kLoop);
  empty.cache();
  gl.clear();
  empty.bind();
  EXPECT_TRUE(gl.calls().empty()) << "no uploaded frame binds nothing";
}

TEST(AnimTexture, AMissingMiddleFrameShowsThePatternAndSlowsTheAnimation) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  // Frame 1 has a name but no file. The other frames have alpha, which makes the change of format
  // after the failure visible.
  graphics::AnimTexture texture(frameFiles("broken", 3, 4, 1), 30, graphics::AnimTexture::kLoop);
  qvtest::LogCapture log("e");
  texture.cache();
  EXPECT_TRUE(log.contains("MISSING ASSET?: Couldn't get texture file textures/broken_a01.tga.\n"));
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: Error occurred while reading texture 'textures/broken_a01.tga'.\n"));
  ASSERT_EQ(gl.texImages().size(), 3u);
  EXPECT_EQ(gl.texImages()[0].format, static_cast<GLenum>(GL_RGBA));
  EXPECT_EQ(gl.texImages()[1].format, static_cast<GLenum>(GL_RGB));
  EXPECT_EQ(gl.texImages()[2].format, static_cast<GLenum>(GL_RGB)) << "every later frame as RGB";
  EXPECT_FALSE(texture.hasAlpha());
  // The rate falls from the 30 given to the constructor to 1.
  EXPECT_EQ(texture.getFramesPerSecond(), 1);
  // The pattern over 4 by 4: pink where exactly one of x > 2 and y > 2.
  const std::vector<uint8_t>& pattern = gl.texImages()[1].pixels;
  // The index is (row * 4 + column) * 3, the red byte: 255 in pink, 0 in green. Only x > 2 holds
  // at (3, 0), both hold at (3, 3), and neither at (2, 2).
  EXPECT_EQ(pattern[(0 * 4 + 3) * 3], 255);
  EXPECT_EQ(pattern[(3 * 4 + 3) * 3], 0);
  EXPECT_EQ(pattern[(2 * 4 + 2) * 3], 0);
}

TEST(AnimTexture, AtMostThirtyFramesAreUsed) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  graphics::AnimTexture texture(frameFiles("blaze", 46), 30, graphics::AnimTexture::kLoop);
  qvtest::LogCapture log("e");
  texture.cache();
  EXPECT_EQ(log.text(),
            "AnimTexture::cache(): Animated texture with frame 'textures/blaze_a00.tga' contains more than 30 frames!!\n");
  // The 16 frames beyond the limit are dropped and the first 30 stay usable.
  EXPECT_EQ(texture.getNumFrames(), 30);
  EXPECT_EQ(gl.count("glTexImage2D"), 30);
  gl.clear();
  texture.uncache();
  // One call deletes all the names together.
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glDeleteTextures", 30, &gl)}));
  EXPECT_TRUE(texture.isNotCached());
  // The count is of uploaded frames, so it is 0 again once they are gone.
  EXPECT_EQ(texture.getNumFrames(), 0);
}

TEST(AnimTexture, FramesOfAnotherSizeAndUncachedBindsAreReported) {
  RecordingGL gl;
  Filters filters(GL_LINEAR);
  std::vector<std::string> names = frameFiles("mixed", 2);
  // Replaces the 4 by 4 picture that frameFiles filed for the second frame.
  qvtest::fileTarga(names[1], 8, 8);
  graphics::AnimTexture texture(names, 30, graphics::AnimTexture::kLoop);
  {
    qvtest::LogCapture log("e");
    // Binding before cache() reports an error and leaves the GL binding alone.
    texture.bind();
    EXPECT_EQ(log.text(), "AnimTexture:: You tried to use a texture you hadn't loaded!\n");
  }
  EXPECT_EQ(gl.count("glBindTexture"), 0);
  qvtest::LogCapture log("e");
  texture.cache();
  EXPECT_EQ(log.text(),
            "CORRUPTED ASSET?: Animated texture frame 'textures/mixed_a01.tga' is a different size from the others!!\n");
  // The odd frame is still uploaded, but at the size of the first frame and not at its own 8 by 8.
  EXPECT_EQ(size(gl.texImages()[1]), "4x4");
}
