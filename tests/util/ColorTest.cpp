/*
 * Checks how Color stores, converts, compares and prints its four channels. Most tests build a
 * colour and hand it to hasBytes() with the expected numbers. They cover integer input cut to a
 * byte, palette lookup, float input that is clamped and truncated, and the ordering that lets a
 * colour serve as a map key.
 */
#include "util/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

struct Rgba {
  int r, g, b, a;
};

// Returning an AssertionResult lets a failure show both the actual and the wanted colour.
testing::AssertionResult hasBytes(const Color& c, Rgba want) {
  if (c.getRed() == want.r && c.getGreen() == want.g && c.getBlue() == want.b && c.getAlpha() == want.a) {
    return testing::AssertionSuccess();
  }
  std::ostringstream got;
  got << c;
  return testing::AssertionFailure() << got.str() << " instead of [" << want.r << "," << want.g << "," << want.b
                                     << "," << want.a << "]";
}

}  // namespace

TEST(Color, DefaultAndConstructorsKeepTheLowByte) {
  EXPECT_TRUE(hasBytes(Color(), {0, 0, 0, 255}));
  EXPECT_TRUE(hasBytes(Color(1, 2, 3), {1, 2, 3, 255}));
  EXPECT_TRUE(hasBytes(Color(1, 2, 3, 4), {1, 2, 3, 4}));
  // Only the low eight bits survive: 256 becomes 0, -1 becomes 255, 511 becomes 255 and -256
  // becomes 0.
  EXPECT_TRUE(hasBytes(Color(256, -1, 511, -256), {0, 255, 255, 0}));

  Color c;
  // By the same rule 300 - 256 = 44, -2 gives 254 and 1000 - 768 = 232.
  c.set(300, -2, 7, 1000);
  EXPECT_TRUE(hasBytes(c, {44, 254, 7, 232}));
  c.setRed(256);
  c.setGreen(static_cast<unsigned>(-1));
  c.setBlue(0x1ff);
  c.setAlpha(0x100);
  EXPECT_TRUE(hasBytes(c, {0, 255, 255, 0}));
  const uint8_t* data = c.getData();
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[1], 255);
  EXPECT_EQ(data[3], 0);
}

TEST(Color, PaletteByIndexAndOutOfRangeIsBlack) {
  const Rgba table[16] = {{0, 0, 0, 255},       {128, 128, 128, 255}, {0, 0, 128, 255},   {128, 0, 0, 255},
                          {0, 128, 0, 255},     {64, 0, 128, 255},    {192, 64, 0, 255},  {0, 128, 128, 255},
                          {255, 255, 255, 255}, {192, 192, 192, 255}, {64, 64, 64, 255},  {0, 0, 255, 255},
                          {0, 255, 255, 255},   {0, 255, 0, 255},     {255, 0, 0, 255},   {255, 255, 0, 255}};
  for (int i = 0; i < 16; ++i) {
    // A single integer is a palette index, not a red value, whether it is signed or unsigned.
    EXPECT_TRUE(hasBytes(Color(i), table[i])) << "index " << i;
    EXPECT_TRUE(hasBytes(Color(static_cast<unsigned>(i)), table[i])) << "index " << i;
  }
  // Any index outside 0..15 gives opaque black, the same as entry 0.
  for (int bad : {-1, 16, 1000, -1000}) EXPECT_TRUE(hasBytes(Color(bad), {0, 0, 0, 255})) << bad;
  EXPECT_TRUE(hasBytes(Color(16u), {0, 0, 0, 255}));
  EXPECT_TRUE(hasBytes(Color(0xffffffffu), {0, 0, 0, 255}));
}

TEST(Color, FloatSettersClampAndTruncate) {
  struct Case {
    float in;
    int stored;
  } cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.999f, 254}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {NAN, 255},
               {INFINITY, 255}, {-INFINITY, 0}};
  // Values are scaled by 255 and cut, not rounded: 0.999 gives 254.7 and stores 254, 0.5 gives
  // 127.5 and stores 127. NaN ends up as 255.
  for (const Case& c : cases) {
    // Starting at 9 exposes a setter that leaves its channel alone, as no case expects 9.
    Color color(9, 9, 9, 9);
    color.setRedF(c.in);
    color.setGreenF(c.in);
    color.setBlueF(c.in);
    color.setAlphaF(c.in);
    EXPECT_TRUE(hasBytes(color, {c.stored, c.stored, c.stored, c.stored})) << "value " << c.in;
  }
}

TEST(Color, FloatGettersRoundTripEveryByte) {
  // The getter multiplies by 1/255 in float and the setter truncates, so a product landing just
  // under a whole number would lose one. Every byte is tried for that reason.
  for (int b = 0; b < 256; ++b) {
    Color c(b, b, b, b);
    EXPECT_FLOAT_EQ(c.getRedF(), static_cast<float>(b) * 0.003921568859368563f);
    Color back;
    back.setRedF(c.getRedF());
    back.setGreenF(c.getGreenF());
    back.setBlueF(c.getBlueF());
    back.setAlphaF(c.getAlphaF());
    EXPECT_EQ(back, c) << "byte " << b;
  }
}

TEST(Color, EqualityAndOrderAlphaFirst) {
  EXPECT_EQ(Color(1, 2, 3, 4), Color(1, 2, 3, 4));
  EXPECT_NE(Color(1, 2, 3, 4), Color(1, 2, 3, 5));
  EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));

  EXPECT_TRUE(Color(1, 0, 0, 0) < Color(2, 0, 0, 0));
  EXPECT_TRUE(Color(255, 0, 0, 0) < Color(0, 1, 0, 0));     // green outweighs red
  EXPECT_TRUE(Color(255, 255, 0, 0) < Color(0, 0, 1, 0));   // blue outweighs green
  EXPECT_TRUE(Color(255, 255, 255, 0) < Color(0, 0, 0, 1)); // alpha outweighs all
  EXPECT_FALSE(Color(0, 0, 0, 1) < Color(255, 255, 255, 0));
  // Equal colours must not be less than each other, as std::map requires of its ordering.
  EXPECT_FALSE(Color(5, 5, 5, 5) < Color(5, 5, 5, 5));

  // Usable as a key of an ordered container.
  std::map<Color, int> byColor{{Color(8), 8}, {Color(0), 0}, {Color(14), 14}};
  EXPECT_EQ(byColor.size(), 3u);
  // Palette entry 14 is pure red, so the key built from channels finds it.
  EXPECT_EQ(byColor.at(Color(255, 0, 0)), 14);
}

TEST(Color, PrintsItsBytes) {
  std::ostringstream out;
  // The channels have to print as numbers, though a uint8_t sent to a stream comes out as a
  // character.
  out << Color() << ' ' << Color(1, 200, 30, 4);
  EXPECT_EQ(out.str(), "Color Object, [0,0,0,255] Color Object, [1,200,30,4]");
}
