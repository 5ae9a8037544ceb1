/*
 * Checks reading and writing of uncompressed Targa images, and the conversions from stored pixels
 * to other channel orders. Input comes from two helpers: fill makes an image in memory with a
 * known byte pattern, and tgaBytes lays out a file from header fields, including ones a reader has
 * to refuse. Pixels are compared as raw bytes after a trip through a loose file or an archive
 * member. Cases that need a file size limit, an asset tree or untouched read state run in a
 * process of their own.
 */
#include "AssetFixture.h"
#include "assets/ImageData.h"
#include "assets/PackedFile.h"
#include "assets/Targa.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using qvtest::AssetTest;
using qvtest::LogCapture;

namespace {

// An image whose every byte differs from its neighbours, so a mirrored or
// shifted row shows.
void fill(ImageData& image, int depth, int width, int height) {
  image.freeData();
  // Depth counts bytes per pixel here, not bits as in a file's header: 3 x 2 pixels at depth 4
  // take 24 bytes.
  image.colorDepth = depth;
  image.width = width;
  image.height = height;
  image.data = new uint8_t[depth * width * height];
  // The pattern starts 5, 18, 31 and wraps at 256. As 13 is odd, a value comes back only after 256
  // bytes.
  for (int i = 0; i < depth * width * height; ++i) image.data[i] = static_cast<uint8_t>(i * 13 + 5);
  image.initialized = true;
}

std::string pixelsOf(const ImageData& image) {
  // An image without a buffer compares as an empty string, so a null pointer is never read.
  return image.data ? std::string(reinterpret_cast<const char*>(image.data), image.byteCount()) : std::string();
}

// A Targa file laid out field by field.
struct TgaLayout {
  // The defaults describe a valid file: an 18-byte header and 2 x 2 pixels of 3 bytes, 30 bytes in
  // all. A test changes just the fields it is about.
  int idLength = 0;
  int colorMapType = 0;
  int imageType = 2;
  int colorMapLength = 0;
  int colorMapBits = 0;
  int width = 2;
  int height = 2;
  int depth = 24;
  int descriptor = 0;
  int pixelBytes = -1;  // -1: exactly what the header asks for
};

std::string tgaBytes(const TgaLayout& l) {
  // Header bytes not set below stay zero. Fields of two bytes are stored low byte first, so a
  // colour map length of 256 becomes 00 01.
  std::string bytes(18, '\0');
  bytes[0] = static_cast<char>(l.idLength);
  bytes[1] = static_cast<char>(l.colorMapType);
  bytes[2] = static_cast<char>(l.imageType);
  bytes[5] = static_cast<char>(l.colorMapLength & 0xFF);
  bytes[6] = static_cast<char>(l.colorMapLength >> 8);
  bytes[7] = static_cast<char>(l.colorMapBits);
  bytes[12] = static_cast<char>(l.width & 0xFF);
  bytes[13] = static_cast<char>(l.width >> 8);
  bytes[14] = static_cast<char>(l.height & 0xFF);
  bytes[15] = static_cast<char>(l.height >> 8);
  bytes[16] = static_cast<char>(l.depth);
  bytes[17] = static_cast<char>(l.descriptor);
  bytes += std::string(l.idLength, 'I');
  // Adding 1 before dividing makes a 15-bit entry take two bytes, while 24 bits still give (24 +
  // 1) / 8 = 3.
  if (l.colorMapType != 0) bytes += std::string(l.colorMapLength * ((l.colorMapBits + 1) / 8), 'C');
  // Depths that are not whole bytes would round down here, 15 / 8 being 1, so such cases set
  // pixelBytes themselves. Setting it also skips the product, which would overflow an int for
  // 65535 x 65535 pixels.
  const int pixels = l.pixelBytes >= 0 ? l.pixelBytes : l.width * l.height * (l.depth / 8);
  // Pixel bytes count up from 1, so a reader that starts at the wrong place gives visibly
  // different values.
  for (int i = 0; i < pixels; ++i) bytes += static_cast<char>(i + 1);
  return bytes;
}

class TargaTest : public AssetTest {};

TEST_F(TargaTest, WrittenImagesReadBackTheSame) {
  for (int depth : {2, 3, 4}) {
    ImageData out;
    fill(out, depth, 3, 2);
    ASSERT_TRUE(Targa::writeTarga("shot.tga", out)) << depth;
    const std::string file = qvtest::readFile(prefs() + "/shot.tga");
    // Rows are not padded and nothing follows the pixels: at depth 2 the file has 18 + 12 = 30
    // bytes.
    ASSERT_EQ(file.size(), 18u + 3 * 2 * depth) << depth;
    EXPECT_EQ(static_cast<unsigned char>(file[16]), depth * 8);
    EXPECT_EQ(static_cast<unsigned char>(file[17]), depth == 4 ? 15 : 0);

    ImageData in;
    ASSERT_TRUE(Targa::readFromFile("shot.tga", in)) << depth;
    EXPECT_EQ(in.colorDepth, depth);
    EXPECT_EQ(in.width, 3);
    EXPECT_EQ(in.height, 2);
    EXPECT_EQ(in.attributeBits, depth == 4 ? 15 : 0);
    EXPECT_EQ(in.name, "shot.tga");
    EXPECT_EQ(pixelsOf(in), pixelsOf(out)) << depth;
  }
}

TEST_F(TargaTest, RightToLeftRowsAreMirroredAndTheTopDownBitIsKeptAsStored) {
  for (int depth : {1, 2, 3, 4}) {
    TgaLayout layout;
    layout.depth = depth * 8;
    layout.width = 3;
    layout.height = 2;
    const std::string plain = tgaBytes(layout);
    put(prefs(), "plain.tga", plain);
    ImageData expected;
    // The same pixels without direction flags serve as the reference for the flagged files below.
    ASSERT_TRUE(Targa::readFromFile("plain.tga", expected));

    for (int bits : {0x10, 0x20, 0x30}) {
      std::string flagged = plain;
      // The flags share this byte with the attribute count in its low four bits. Only that count
      // may turn up in attributeBits, so 0x30 with 8 must read back as 8.
      flagged[17] = static_cast<char>(bits | (depth == 4 ? 8 : 0));
      put(prefs(), "flagged.tga", flagged);
      ImageData image;
      ASSERT_TRUE(Targa::readFromFile("flagged.tga", image)) << depth << " " << bits;
      EXPECT_EQ(image.attributeBits, depth == 4 ? 8 : 0);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          // With 0x10 set, a row of three is reversed: column 0 comes from 2, and 1 stays. The row
          // y is the same on both sides, since 0x20 does not reorder rows. Comparing whole pixels
          // also shows that the bytes inside a pixel keep their order.
          const int from = (bits & 0x10) ? 2 - x : x;
          EXPECT_EQ(0, std::memcmp(image.data + (y * 3 + x) * depth, expected.data + (y * 3 + from) * depth, depth))
              << "depth " << depth << " bits " << bits << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(TargaTest, ImageIdAndColourMapAreSkipped) {
  TgaLayout layout;
  layout.idLength = 7;
  layout.colorMapType = 1;
  layout.colorMapLength = 256;
  layout.colorMapBits = 24;
  put(prefs(), "mapped.tga", tgaBytes(layout));
  ImageData image;
  ASSERT_TRUE(Targa::readFromFile("mapped.tga", image));
  // The pixels begin after 18 + 7 + 256 * 3 = 793 bytes. Skipping too little would bring in the
  // filler letters of the ID or the colour map.
  EXPECT_EQ(pixelsOf(image), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12));
}

TEST_F(TargaTest, UnsupportedOrDamagedFilesAreRefusedWithoutPixels) {
  // The "huge header" case needs a size worked out in more than 32 bits: 65535 * 65535 * 4 =
  // 17179344900. The colour map case asks for 9000 * 4 bytes, but the file is cut to 40, which
  // leaves 22 after the header.
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"run-length type", tgaBytes([] { TgaLayout l; l.imageType = 10; return l; }()),
       "Targa::readHeader: Only uncompressed RGB images supported (type 2).\n"},
      {"depth 15", tgaBytes([] { TgaLayout l; l.depth = 15; l.pixelBytes = 8; return l; }()),
       "Only targas with pixel depths of 8, 16, 24 or 32 bits are supported.  Pixel depth 15 specified.\n"},
      {"depth 40", tgaBytes([] { TgaLayout l; l.depth = 40; l.pixelBytes = 20; return l; }()), "Pixel depth 40 specified.\n"},
      {"short header", tgaBytes(TgaLayout()).substr(0, 10), "Targa::getBytes (src = file): Read only"},
      {"short pixels", tgaBytes([] { TgaLayout l; l.pixelBytes = 5; return l; }()),
       "Targa::readHeader: The header asks for 2 x 2 pixels of 24 bits (12 bytes), but only 5 bytes follow.\n"},
      {"huge header", tgaBytes([] { TgaLayout l; l.width = 65535; l.height = 65535; l.depth = 32; l.pixelBytes = 16; return l; }()),
       "(17179344900 bytes), but only 16 bytes follow.\n"},
      {"colour map past the end", tgaBytes([] { TgaLayout l; l.colorMapType = 1; l.colorMapLength = 9000; l.colorMapBits = 32; return l; }()).substr(0, 40),
       "Read only"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    put(prefs(), "bad.tga", c.bytes);
    ImageData image;
    fill(image, 3, 2, 2);  // an old picture is gone after a failed read
    LogCapture log("ew");
    EXPECT_FALSE(Targa::readFromFile("bad.tga", image)) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << log.text();
    EXPECT_TRUE(log.contains("Targa::readFromFile: readHeader failed.\n")) << c.what;
    EXPECT_FALSE(image.hasPixels()) << c.what;
    EXPECT_EQ(image.data, nullptr) << c.what;
  }
  LogCapture log("e");
  ImageData image;
  EXPECT_FALSE(Targa::readFromFile("missing.tga", image));
  EXPECT_TRUE(log.contains("Targa::readFromFile: Couldn't open file missing.tga for reading.\n"));
}

TEST_F(TargaTest, SixteenBitPixelsWidenByShifting) {
  // Each colour has five bits and is shifted up by three, so full intensity is 31 * 8 = 248 and
  // not 255. The top bit gives alpha 255 or 0 when attributeBits is 1; when it is 0 the pixel is
  // opaque, as 0x7FFF shows both ways.
  struct Case {
    uint16_t value;
    int attributeBits;
    uint8_t red, green, blue, alpha;
  } cases[] = {
      {0x8000, 1, 0, 0, 0, 255}, {0x7FFF, 1, 248, 248, 248, 0}, {0x7FFF, 0, 248, 248, 248, 255},
      {0x7C00, 0, 248, 0, 0, 255}, {0x03E0, 0, 0, 248, 0, 255},   {0x001F, 1, 0, 0, 248, 0},
  };
  for (const Case& c : cases) {
    ImageData image;
    fill(image, 2, 1, 1);
    image.data[0] = static_cast<uint8_t>(c.value & 0xFF);
    image.data[1] = static_cast<uint8_t>(c.value >> 8);
    image.attributeBits = c.attributeBits;
    uint8_t r, g, b, a;
    image.getRGB(0, 0, r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{c.red, c.green, c.blue, c.alpha})) << c.value;
    uint8_t rgba[4] = {};
    // The whole-image conversion with alpha must agree with the single-pixel call above.
    image.getRGB(rgba, true);
    EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{r, g, b, a}));
  }
}

TEST_F(TargaTest, ConversionsReorderChannelsAndRefuseWhatTheyCannotConvert) {
  ImageData image;
  fill(image, 4, 2, 1);
  uint8_t rgb[6] = {};
  image.getRGB(rgb);
  // Stored pixels run blue, green, red, alpha. Red is therefore at offset 2, and for the second
  // pixel, which starts at 4, at offset 6.
  EXPECT_EQ(rgb[0], image.data[2]);
  EXPECT_EQ(rgb[2], image.data[0]);
  EXPECT_EQ(rgb[3], image.data[6]);

  LogCapture log("w");
  // Filled with ones so that a refused conversion can be seen to clear the output; four-byte
  // pixels are the wrong format for this call.
  uint8_t bgr[6] = {1, 1, 1, 1, 1, 1};
  image.getImageBGR(bgr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bgr), 6), std::string(6, '\0'));
  EXPECT_TRUE(log.contains("ImageData::getImageBGR: wrong image format.\n"));
  ImageData empty;
  empty.getRGB(rgb);
  EXPECT_TRUE(log.contains("ImageData::getRGB: Image data isn't initialized.\n"));

  qvtest::AssertRecorder asserts;
  uint8_t r = 1, g = 1, b = 1, a = 1;
  // Column 2 is one past the last of a two-pixel row. The four values start at 1, so a sum of 0
  // shows that they were written even though the position was refused.
  image.getRGB(2, 0, r, g, b, a);
  EXPECT_TRUE(asserts.fired("(x < width) && (y < height)"));
  EXPECT_EQ(r + g + b + a, 0);
}

TEST_F(TargaTest, WritingRefusesWhatCannotBeWrittenAndKeepsTheOldFile) {
  LogCapture log("e");
  ImageData empty;
  EXPECT_FALSE(Targa::writeTarga("none.tga", empty));
  EXPECT_TRUE(log.contains("Targa::writeTarga: Source image data isn't initialized.\n"));
  ImageData wide;
  fill(wide, 3, 1, 1);
  // Only the field changes and the buffer keeps its three bytes, so the refusal has to come before
  // any pixel is read by that width.
  wide.width = 70000;  // the header holds 16 bits
  EXPECT_FALSE(Targa::writeTarga("wide.tga", wide));
  EXPECT_FALSE(qvtest::fileExists(prefs() + "/wide.tga"));
  ImageData small;
  fill(small, 3, 2, 1);
  int error = 0;
  EXPECT_FALSE(Targa::writeTarga("no/such/folder/x.tga", small, error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_TRUE(log.contains("Couldn't open file no/such/folder/x.tga for writing: No such file or directory\n"))
      << log.text();

  ASSERT_TRUE(Targa::writeTarga("keep.tga", small));
  const std::string old = qvtest::readFile(prefs() + "/keep.tga");
  qvtest::ChildResult child = qvtest::runInChild([] {
    // The big image needs 18 + 64 * 64 * 4 = 16402 bytes, so the limit stops it partway with
    // EFBIG. It is set in the child so that later tests can still write.
    qvtest::limitFileSize(100);  // a full disk
    ImageData big;
    fill(big, 4, 64, 64);
    int error = 0;
    return Targa::writeTarga("keep.tga", big, error) || error != EFBIG ? 1 : 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_NE(child.err.find("Targa::writeTarga: Error closing file.\n"), std::string::npos) << child.err;
  // The failed write must leave the earlier picture whole, and the loop below checks that no file
  // with a longer name beginning "keep.tga." is left beside it.
  EXPECT_EQ(qvtest::readFile(prefs() + "/keep.tga"), old);
  for (const std::string& name : qvtest::listDir(prefs())) EXPECT_EQ(name.find("keep.tga."), std::string::npos) << name;
}

TEST_F(TargaTest, GameFilesAreReadFromWhereTheHandleStands) {
  ImageData picture;
  fill(picture, 3, 2, 2);
  ASSERT_TRUE(Targa::writeTarga("pic.tga", picture));
  const std::string file = qvtest::readFile(prefs() + "/pic.tga");
  putPak(prefs(), "modules/textures.pak", {{"textures/pic.tga", file}, {"textures/pair.bin", "XY" + file}});

  PackedFile direct;
  ASSERT_TRUE(direct.open(prefs() + "/pic.tga", true));
  ImageData image;
  ASSERT_TRUE(Targa::readFromPak(direct, image));
  EXPECT_EQ(pixelsOf(image), pixelsOf(picture));
  LogCapture log("e");
  // The read took exactly the header and the pixels, so the handle now stands at the end of the
  // file.
  EXPECT_EQ(direct.getc(), -1);
  EXPECT_FALSE(Targa::readFromPak(direct, image));  // at its end now
  EXPECT_TRUE(log.contains("Targa::readFromPak: PackedFile is eof().\n"));

  qvtest::ChildResult child = qvtest::runInChild([&] {
    // The two bytes "XY" lie in front of the picture. Reading has to begin at the handle's
    // position, 2, and not at the start of the member.
    PackedFile member("textures/pair.bin");
    member.seek(2, 0);
    ImageData fromPak;
    const bool ok = Targa::readFromPak(member, fromPak) && pixelsOf(fromPak) == pixelsOf(picture);
    PackedFile cut("textures/pic.tga");
    cut.seek(1, 0);  // a header read from the wrong place does not fit the member
    ImageData bad;
    return ok && !Targa::readFromPak(cut, bad) && !bad.hasPixels() ? 0 : 1;
  });
  EXPECT_EQ(child.status, 0) << child.err;
}

TEST(TargaSource, ReadingBytesBeforeAnySourceIsSaid) {
  // The read state is process-wide: the case needs a process that never read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs this statement in a freshly started copy of the test program, where
  // a plain fork would inherit the source set by earlier tests. Exit code 0 means that the read
  // was refused and the message logged.
  EXPECT_EXIT(
      {
        LogCapture log("e");
        char byte;
        const bool read = Targa::getBytes(&byte, 1);
        std::exit(!read && log.contains("Targa::getBytes failed. Source type unknown or not specified.\n") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
