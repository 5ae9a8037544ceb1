// The desktop services on SDL's dummy video driver: no X11, a software
// screen in memory.

#include "util/linux/vesk_clipboard.h"
#include "util/linux/vesk_desktop.h"
#include "util/linux/vesk_messagefont.h"
#include "util/linux/vesk_screen.h"

#include "EnvScope.h"
#include "support/TestHome.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Every test starts and quits SDL for itself, so no screen carries over from one test to the next.
// The surface returned by open() belongs to SDL, which releases it in SDL_Quit; tests must not
// free it.
class DummyScreen : public testing::Test {
protected:
  void SetUp() override {
    // Has to come before SDL_Init, which chooses the video driver while it starts.
    mEnv.set("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  SDL_Surface* open(int bpp = 32, int width = kWidth, int height = kHeight) {
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, SDL_SWSURFACE);
    // A function that returns a value cannot use ASSERT, so a failed mode is only recorded here
    // and null goes back to the caller.
    EXPECT_NE(screen, nullptr) << SDL_GetError();
    return screen;
  }

  static Uint32 pixel(SDL_Surface* s, int x, int y) {
    const int bytes = s->format->BytesPerPixel;
    // Rows are stepped by pitch, not by width times bytes, because SDL may pad them. At 24 bits
    // the pixel (5, 5) starts 5 * pitch + 15 bytes in.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes;
    switch (bytes) {
      case 1:
        return *p;
      case 2:
        return *reinterpret_cast<const Uint16*>(p);
      case 3:
        // No integer type is three bytes wide, so the value is put together in the machine's byte
        // order, as the masks in the surface format expect.
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
      default:
        return *reinterpret_cast<const Uint32*>(p);
    }
  }
  static bool isWhite(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    // Going through the format resolves palette entries and widens 5 or 6 bit channels to the full
    // range, so white reads as 255 at every depth.
    SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
    return r == 255 && g == 255 && b == 255;
  }
  static bool isBlack(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
    return r == 0 && g == 0 && b == 0;
  }

  // Every pixel of the cell at (left, top) is white exactly where the glyph is.
  static testing::AssertionResult showsGlyph(SDL_Surface* s, char c, int left, int top) {
    // The pointer is used unchecked below, so c must be a character that has a glyph.
    const uint8_t* glyph = vesk_messageglyph(c);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 10; ++column) {
        // Glyph rows are stored bottom first, hence 7 - row, and the top bit is the leftmost
        // pixel. For 'T', screen row 0 reads glyph[7] = 0x7c, which lights columns 1 to 5. Columns
        // 8 and 9 are the gap to the next character and must stay dark.
        const bool lit = column < 8 && (glyph[7 - row] & (0x80u >> column));
        // An unlit pixel must be black and not merely something other than white, so a background
        // that was left uncleared also fails.
        if (lit != isWhite(s, left + column, top + row) || (!lit && !isBlack(s, left + column, top + row))) {
          return testing::AssertionFailure() << "'" << c << "' differs at (" << left + column << "," << top + row
                                             << ")";
        }
      }
    }
    return testing::AssertionSuccess();
  }

  // Compared with litPixels(), this shows that nothing was drawn outside the cells that
  // showsGlyph() looked at.
  static int countWhite(SDL_Surface* s) {
    int count = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) count += isWhite(s, x, y) ? 1 : 0;
    }
    return count;
  }

  static int litPixels(const std::string& text) {
    int count = 0;
    // Unsigned, so that a byte above 127 becomes an index past the table instead of a negative
    // one. Its null glyph then adds nothing to the count.
    for (unsigned char c : text) {
      const uint8_t* glyph = vesk_messageglyph(c);
      for (int row = 0; glyph && row < 8; ++row) count += __builtin_popcount(glyph[row]);
    }
    return count;
  }

  std::string shot(int n) const {
    return qvtest::prefsDir() + "/quintaver_shot" + std::to_string(n) + ".bmp";
  }

  qvtest::EnvScope mEnv;
};

}  // namespace

TEST(MessageFont, EveryPrintableGlyphIsDrawnAndControlsAreBlank) {
  for (int code = 0; code < kVeskGlyphCount; ++code) {
    const uint8_t* glyph = vesk_messageglyph(code);
    ASSERT_NE(glyph, nullptr);
    int lit = 0;
    for (int row = 0; row < kVeskGlyphSize; ++row) lit += __builtin_popcount(glyph[row]);
    // Codes 33 to 126 must show something; space (32) and delete (127) count as blank along with
    // the control codes.
    if (code > 32 && code < 127) {
      EXPECT_GT(lit, 0) << "code " << code;
    } else {
      EXPECT_EQ(lit, 0) << "code " << code;
    }
  }
  EXPECT_EQ(vesk_messageglyph(-1), nullptr);
  EXPECT_EQ(vesk_messageglyph(128), nullptr);
  // Bottom row first, leftmost pixel in the top bit: 'T' has its bar on top.
  EXPECT_EQ(vesk_messageglyph('T')[7], 0x7c);
  // Index 1 is the second row from the bottom, so the underscore leaves the lowest row of its cell
  // empty.
  EXPECT_EQ(vesk_messageglyph('_')[1], 0x7c);
}

TEST_F(DummyScreen, WithoutX11TheClipboardIsTheLibrarysOwnText) {
  open();
  EXPECT_EQ(vesk_initclipboard(), 0);
  vesk_putclipboard("first");
  EXPECT_STREQ(vesk_getclipboard(), "first");
  // Null empties the text; reading it back gives an empty string, not null.
  vesk_putclipboard(nullptr);
  EXPECT_STREQ(vesk_getclipboard(), "");
  vesk_putclipboard("again");
  EXPECT_STREQ(vesk_getclipboard(), "again");
  EXPECT_EQ(vesk_clipboardfilter(nullptr), 1);

  // The value -5 marks outputs that were never written: without X11 each query returns 0 and
  // leaves its arguments alone. A null output is accepted too.
  int a = -5, b = -5;
  EXPECT_EQ(vesk_getdesktopsize(&a, &b), 0);
  EXPECT_EQ(vesk_getwindowsize(&a, nullptr), 0);
  EXPECT_EQ(vesk_getwindowposition(&a, &b), 0);
  EXPECT_EQ(vesk_getpointerposition(&a, &b), 0);
  EXPECT_EQ(a, -5);
  EXPECT_EQ(b, -5);
}

TEST_F(DummyScreen, ScreenshotsNumberFromTheFirstFreeShot) {
  EXPECT_EQ(vesk_screenshot(nullptr), -1);  // no screen yet
  SDL_Surface* screen = open();
  // Three different channel values, so that swapped red and blue would be noticed when the file is
  // read back.
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 200, 30));
  // With a screen open, null stands for the current screen, and the return value changes from -1
  // to 0.
  ASSERT_EQ(vesk_screenshot(nullptr), 0);
  ASSERT_TRUE(qvtest::fileExists(shot(1)));
  SDL_Surface* back = SDL_LoadBMP(shot(1).c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, kWidth);
  EXPECT_EQ(back->h, kHeight);
  Uint8 r, g, b;
  SDL_GetRGB(pixel(back, 5, 5), back->format, &r, &g, &b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 200);
  EXPECT_EQ(b, 30);
  SDL_FreeSurface(back);

  ASSERT_EQ(vesk_screenshot(screen), 0);
  EXPECT_TRUE(qvtest::fileExists(shot(2)));
  ASSERT_EQ(vesk_screenshot(screen), 0);
  EXPECT_TRUE(qvtest::fileExists(shot(3)));

  // A gap is filled first; an existing shot is never written over.
  std::remove(shot(1).c_str());
  qvtest::writeFile(shot(4), "keep");
  // Shots 2, 3 and 4 exist now, so this call takes number 1 and the next one passes over 2 to 4
  // and lands on 5.
  ASSERT_EQ(vesk_screenshot(screen), 0);
  EXPECT_TRUE(qvtest::fileExists(shot(1)));
  ASSERT_EQ(vesk_screenshot(screen), 0);
  EXPECT_EQ(qvtest::readFile(shot(4)), "keep");
  EXPECT_TRUE(qvtest::fileExists(shot(5)));

  // Nothing is left aside.
  int files = 0;
  for (int n = 1; n <= 6; ++n) files += qvtest::fileExists(shot(n)) ? 1 : 0;
  EXPECT_EQ(files, 5);
}

TEST_F(DummyScreen, ShowBmpCentresThePicture) {
  SDL_Surface* screen = open();
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 10, 32, 0xff0000, 0xff00, 0xff, 0);
  ASSERT_NE(picture, nullptr);
  SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 255, 0, 0));
  const std::string path = qvtest::makeTempDir() + "/picture.bmp";
  ASSERT_EQ(SDL_SaveBMP(picture, path.c_str()), 0);
  SDL_FreeSurface(picture);

  EXPECT_EQ(vesk_showbmp(path.c_str(), screen), 1);
  Uint8 r, g, b;
  // The picture starts at (320 - 20) / 2 = 150 and (240 - 10) / 2 = 115, so it covers x 150 to 169
  // and y 115 to 124. The black checks below lie one pixel outside that area.
  SDL_GetRGB(pixel(screen, 150, 115), screen->format, &r, &g, &b);  // the top-left corner of the picture
  EXPECT_EQ(r, 255);
  SDL_GetRGB(pixel(screen, 169, 124), screen->format, &r, &g, &b);  // its bottom-right corner
  EXPECT_EQ(r, 255);
  EXPECT_TRUE(isBlack(screen, 149, 115));
  EXPECT_TRUE(isBlack(screen, 170, 124));
  EXPECT_TRUE(isBlack(screen, 150, 125));

  EXPECT_EQ(vesk_showbmp((path + ".missing").c_str(), screen), 0);
  const std::string junk = qvtest::makeTempDir() + "/junk.bmp";
  // The text begins with the BM signature of a bitmap, so turning it down takes more than a look
  // at the first two bytes.
  qvtest::writeFile(junk, "BM this is not a picture at all");
  EXPECT_EQ(vesk_showbmp(junk.c_str(), screen), 0);
  EXPECT_EQ(vesk_showbmp(path.c_str(), nullptr), 0);
}

TEST_F(DummyScreen, MessageIsCentredWhiteOnBlack) {
  SDL_Surface* screen = open();
  // Grey is neither white nor black, so any of it left behind would fail isBlack().
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
  vesk_showmessage("%s %d", "Hi", 7);
  // 16 rows, no counted line: 9 empty lines, then the text centred.
  const int top = 9 * 15;
  // Four characters of 10 pixels are 40 wide, which puts the left edge at 140. The '7' is the
  // fourth cell, 30 pixels further on, after the blank.
  const int left = (kWidth - 10 * 4) / 2;
  EXPECT_TRUE(showsGlyph(screen, 'H', left, top));
  EXPECT_TRUE(showsGlyph(screen, 'i', left + 10, top));
  EXPECT_TRUE(showsGlyph(screen, '7', left + 30, top));
  EXPECT_EQ(countWhite(screen), litPixels("Hi 7"));
  EXPECT_TRUE(isBlack(screen, 0, 0));  // the grey is cleared
}

TEST_F(DummyScreen, MessageLinesSplitAndWrap) {
  SDL_Surface* screen = open();
  // Two counted lines ("one", 40 characters wrapped to two): (16 - 3) / 2 + 1
  // = 7 empty lines.
  const std::string longLine(40, 'W');
  vesk_showmessage("one\n%s\nend", longLine.c_str());
  EXPECT_TRUE(showsGlyph(screen, 'o', (kWidth - 30) / 2, 7 * 15));
  // 40 characters do not fit in 320 pixels: pieces of 320 / 10 - 2 = 30.
  EXPECT_TRUE(showsGlyph(screen, 'W', (kWidth - 300) / 2, 8 * 15));
  // The second piece holds the remaining 10 characters, 100 pixels wide, and so starts at 110,
  // while the first piece of 300 starts at 10.
  EXPECT_TRUE(showsGlyph(screen, 'W', (kWidth - 100) / 2, 9 * 15));
  EXPECT_TRUE(showsGlyph(screen, 'e', (kWidth - 30) / 2, 10 * 15));
  // The total covers all 40 letters, so none was lost or drawn twice where the line was split.
  EXPECT_EQ(countWhite(screen), litPixels("one" + longLine + "end"));

  // Characters above 127 take their place but draw nothing.
  vesk_showmessage("a\xe9" "b");
  // Three cells make 30 pixels and start at 145. The middle byte keeps the cell at 155 empty,
  // which puts 'b' at 165.
  EXPECT_TRUE(showsGlyph(screen, 'a', (kWidth - 30) / 2, 9 * 15));
  EXPECT_TRUE(showsGlyph(screen, 'b', (kWidth - 30) / 2 + 20, 9 * 15));
}

TEST_F(DummyScreen, MessageSurvivesTooMuchTextAndTinyScreens) {
  SDL_Surface* screen = open();
  std::string many;
  for (int i = 0; i < 100; ++i) many += "line " + std::to_string(i) + "\n";
  vesk_showmessage("%s", many.c_str());  // cut at 1023 characters, lines below the bottom dropped
  EXPECT_GT(countWhite(screen), 0);
  // One unbroken line far beyond 1023 characters: this tries the length, where the text before
  // tried the number of lines. Returning at all is the test.
  const std::string huge(5000, 'x');
  vesk_showmessage("%s", huge.c_str());

  // Each depth takes a different branch of pixel(). A new video mode may replace the screen
  // surface, so only the pointer from the latest open() is used.
  for (int bpp : {8, 16, 24, 32}) {
    SDL_Surface* s = open(bpp);
    ASSERT_NE(s, nullptr);
    vesk_showmessage("T");
    EXPECT_TRUE(showsGlyph(s, 'T', (kWidth - 10) / 2, 9 * 15)) << bpp << " bits";
  }
  // Smaller than one 10 by 15 cell: no full row fits, and the wrapping rule gives 8 / 10 - 2 = -2
  // characters, so the message code has to cope with a piece length that is not positive.
  SDL_Surface* tiny = open(32, 8, 8);
  ASSERT_NE(tiny, nullptr);
  vesk_showmessage("far too long for this");
  vesk_showmessage("\n\n\n");
}
