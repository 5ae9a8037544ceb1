/*
 * Feeds short text descriptions to the texture generator and probes single pixels of the pictures
 * it returns. Pictures come back in the order of their lines, so the tests index them by position,
 * and a line with an animated name yields several. Further tests check that bad lines are refused
 * with their line number and that writeAll puts the pictures on disk.
 */
#include "texgen/TextureGenerator.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Points at the four RGBA bytes of a pixel, rows one after another, so [2] is blue and [3] alpha.
// In a picture 4 wide, (3, 1) is pixel 1 * 4 + 3 = 7 and starts at byte 28. The caller keeps x and
// y inside the picture.
const uint8_t* pixel(const TextureGenerator::Picture& p, int x, int y) {
  return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

}  // namespace

TEST(TextureGenerator, DrawsEveryKind) {
  std::vector<TextureGenerator::Picture> out;
  std::string error;
  // The gradient and the stripe list stops as a position and a colour. Two stops at 0.5 make a
  // hard edge there, so the first pixel is plain 0 and the last plain 200 with no blend to allow
  // for.
  ASSERT_TRUE(TextureGenerator::generate("a.tga solid 4 2 10 20 30\n"
                                         "b.tga checker 4 4 2 255 0 0 0 0 255\n"
                                         "c.tga gradient 1 4 0 0 0 0 0.5 0 0 0 0.5 200 200 200 1 200 200 200\n"
                                         "d.tga dot 16 16 255 255 255  # a comment\n"
                                         "e.tga stripe 4 1 0 0 0 0 0.5 0 0 0 0.5 200 200 200 1 200 200 200\n"
                                         "f.tga arrow 8 8 255 255 255\n",
                                         out, error))
      << error;
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(pixel(out[0], 3, 1)[2], 30);
  EXPECT_FALSE(out[0].alpha);
  // Cells are 2 pixels wide: (0, 0) is red, one cell along is blue, and one cell along and up is
  // red again.
  EXPECT_EQ(pixel(out[1], 0, 0)[0], 255);
  EXPECT_EQ(pixel(out[1], 2, 0)[2], 255);
  EXPECT_EQ(pixel(out[1], 2, 2)[0], 255);
  EXPECT_EQ(pixel(out[2], 0, 0)[0], 0) << "the first rows are the low end";
  EXPECT_EQ(pixel(out[2], 0, 3)[0], 200);
  EXPECT_TRUE(out[3].alpha);
  EXPECT_GT(pixel(out[3], 8, 8)[3], 200) << "opaque in the middle";
  EXPECT_EQ(pixel(out[3], 0, 0)[3], 0) << "clear at the corner";
  EXPECT_EQ(pixel(out[4], 0, 0)[0], 0) << "the first columns are the low end";
  EXPECT_EQ(pixel(out[4], 3, 0)[0], 200);
  EXPECT_EQ(pixel(out[5], 0, 0)[3], 255) << "the arrow's base along the left edge";
  EXPECT_EQ(pixel(out[5], 7, 0)[3], 0) << "clear beside its point";
  EXPECT_EQ(pixel(out[5], 6, 4)[3], 255) << "it narrows toward its point at the middle of the right edge";
}

// The logic components' pictures, ink (the second colour) on the ground
// (the first), v up from the first row: each probe at (u, v) of the 64 by
// 64 picture is ink or ground as the symbol has it.
TEST(TextureGenerator, DrawsAClockFaceAndARelaySymbol) {
  std::vector<TextureGenerator::Picture> out;
  std::string error;
  ASSERT_TRUE(TextureGenerator::generate("t.tga clock 64 64 200 200 200 0 0 100\n"
                                         "r.tga relay 64 64 200 200 200 0 0 100\n",
                                         out, error))
      << error;
  ASSERT_EQ(out.size(), 2u);
  struct Probe {
    size_t picture;
    float u, v;
    bool ink;
    const char* what;
  };
  const Probe probes[] = {
      {0, 0.5f, 0.5f, true, "the hands' centre"},     {0, 0.5f, 0.92f, true, "the rim at twelve"},
      {0, 0.5f, 0.7f, true, "the minute hand"},       {0, 0.5f, 0.3f, false, "the face below the centre"},
      {0, 0.03f, 0.03f, false, "the corner"},         {1, 0.3f, 0.7f, true, "the switch's left contact"},
      {1, 0.05f, 0.7f, true, "the line in"},          {1, 0.6f, 0.7f, false, "the open switch's gap"},
      {1, 0.5f, 0.1f, true, "the coil's lower edge"}, {1, 0.1f, 0.25f, false, "beside the coil"},
  };
  for (const Probe& probe : probes) {
    // The fraction is cut to a whole pixel: 0.92 * 64 = 58.88 reads row 58. Blue alone tells the
    // two colours apart, 100 for ink and 200 for ground.
    const uint8_t* texel = pixel(out[probe.picture], static_cast<int>(probe.u * 64), static_cast<int>(probe.v * 64));
    EXPECT_EQ(texel[2], probe.ink ? 100 : 200) << out[probe.picture].name << ": " << probe.what;
  }
  EXPECT_FALSE(out[0].alpha);
}

TEST(TextureGenerator, AnimatedNamesMakeTheirFrames) {
  std::vector<TextureGenerator::Picture> out;
  std::string error;
  ASSERT_TRUE(TextureGenerator::generate("pump_p12_a03.tga solid 2 2 0 0 0 to 90 0 0\n", out, error)) << error;
  // The number after _a is the last frame, so a03 makes frames 0 to 3. The colour runs evenly to
  // the one after "to": frame 1 has 90 * 1 / 3 = 30 and frame 3 the full 90.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].name, "pump_p12_a00.tga");
  EXPECT_EQ(out[3].name, "pump_p12_a03.tga");
  EXPECT_EQ(pixel(out[1], 0, 0)[0], 30);
  EXPECT_EQ(pixel(out[3], 0, 0)[0], 90);
}

TEST(TextureGenerator, RefusesBadLines) {
  // In order: a width of 3, a width of 512, a colour short of one value, an unknown kind, a name
  // that climbs out of the folder, "to" without an animated name, stops that run backwards from
  // 0.5 to 0.2, and a clock given one colour instead of two.
  const char* bad[] = {"a.tga solid 3 4 0 0 0", "a.tga solid 512 4 0 0 0", "a.tga solid 4 4 0 0",
                       "a.tga plaid 4 4 0 0 0", "../a.tga solid 4 4 0 0 0", "a.tga solid 4 4 0 0 0 to 1 1 1",
                       "a.tga gradient 4 4 0.5 0 0 0 0.2 1 1 1", "a.tga clock 4 4 0 0 0"};
  for (const char* line : bad) {
    std::vector<TextureGenerator::Picture> out;
    std::string error;
    EXPECT_FALSE(TextureGenerator::generate(line, out, error)) << line;
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

// The output folder need not exist: it is made, with the folders above it;
// a folder that cannot be made is named in the error.
TEST(TextureGenerator, WritesIntoAFolderItMakes) {
  std::vector<TextureGenerator::Picture> out;
  std::string error;
  ASSERT_TRUE(TextureGenerator::generate("a.tga solid 4 2 10 20 30\n", out, error)) << error;
  const std::string root = qvtest::makeTempDir("qvtexgen");
  const std::string folder = root + "/textures/new";
  ASSERT_TRUE(TextureGenerator::writeAll(out, folder, error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/a.tga"));

  // A plain file stands where a parent folder would have to be, so the folder below it cannot be
  // made.
  ASSERT_TRUE(qvtest::writeFile(root + "/file", "not a folder"));
  EXPECT_FALSE(TextureGenerator::writeAll(out, root + "/file/below", error));
  EXPECT_EQ(error.rfind("cannot make the folder " + root + "/file/below: ", 0), 0u) << error;

  // A relative folder is the working directory's, as an author types it.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root);
  const bool written = TextureGenerator::writeAll(out, "out", error);
  // The working directory belongs to the whole process, so it is put back before the ASSERT can
  // leave the test.
  std::filesystem::current_path(before);
  ASSERT_TRUE(written) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(root + "/out/a.tga"));
  EXPECT_FALSE(std::filesystem::exists(root + "/out/a.tga.tmp"));
}
