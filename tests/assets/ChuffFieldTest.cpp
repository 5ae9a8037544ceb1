/*
 * Pins down the bytes that header and body fields write, and how they behave on values or input
 * that don't fit. Small helpers pass a field through a string stream in either direction. A value
 * too large for its field is refused with ChuffOError when it is written, before any byte goes
 * out, while input that is too short makes the read return false.
 */
#include "assets/ChuffError.h"
#include "assets/ChuffField.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Also checks the stream's own byte count against what really arrived, so each use tests both.
template <class Field>
std::string bytesOf(const Field& field) {
  std::ostringstream out;
  ChuffOStream stream(out);
  field.write(stream);
  EXPECT_EQ(stream.count(), out.str().size());
  return out.str();
}

// Test bytes that contain a zero have to be passed as a std::string with an explicit length, or
// they would end at that zero.
template <class Field>
bool readFrom(Field& field, const std::string& bytes) {
  std::istringstream in(bytes);
  ChuffIStream stream(in);
  return field.read(stream);
}

std::string printed(const ChuffField& field) {
  std::ostringstream out;
  field.print(out);
  return out.str();
}

}  // namespace

TEST(ChuffField, IntegersAreLittleEndianAndRefuseValuesTooLarge) {
  EXPECT_EQ(bytesOf(ChuffU16(65535)), "\xFF\xFF");
  EXPECT_EQ(bytesOf(ChuffU32(0x01020304u)), "\x04\x03\x02\x01");
  EXPECT_EQ(bytesOf(ChuffU8(200)), "\xC8");

  ChuffU16 wide;
  // setNumber() takes the oversized value without complaint; the range is checked only when the
  // field is written.
  wide.setNumber(65536);
  EXPECT_THROW(bytesOf(wide), ChuffOError);
  ChuffU8 byte;
  byte.setNumber(256);
  std::ostringstream out;
  ChuffOStream stream(out);
  EXPECT_THROW(byte.write(stream), ChuffOError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(stream.count(), 0u);

  ChuffU8 read;
  ASSERT_TRUE(readFrom(read, "\xC8"));
  EXPECT_EQ(read.value(), 200);
  // Printed as a number, not as the character with code 200.
  EXPECT_EQ(printed(read), "200");
}

// In two's complement -2 is 0xFFFE, written low byte first as FE FF. The bytes 00 00 00 80 make
// 0x80000000, the smallest 32-bit value.
TEST(ChuffField, SignedValuesKeepTheirBitPattern) {
  EXPECT_EQ(bytesOf(ChuffI16(-2)), "\xFE\xFF");
  ChuffI16 back;
  ASSERT_TRUE(readFrom(back, "\xFE\xFF"));
  EXPECT_EQ(back.value(), -2);
  EXPECT_EQ(printed(back), "-2");

  EXPECT_EQ(bytesOf(ChuffI32(-1)), "\xFF\xFF\xFF\xFF");
  ChuffI32 wide;
  ASSERT_TRUE(readFrom(wide, std::string("\x00\x00\x00\x80", 4)));
  EXPECT_EQ(wide.value(), INT32_MIN);
}

// Two of the four bytes needed are there. The field keeps its 7 instead of taking a half-read
// number.
TEST(ChuffField, ShortInputLeavesTheValueAndFailsTheStream) {
  ChuffU32 field(7);
  std::istringstream in(std::string("\x01\x02", 2));
  ChuffIStream stream(in);
  EXPECT_FALSE(field.read(stream));
  EXPECT_EQ(field.value(), 7u);
  EXPECT_TRUE(in.fail());
  EXPECT_TRUE(in.eof());
}

// 1.0f has the bit pattern 0x3F800000 and -10.0f has 0xC1200000, both stored low byte first.
TEST(ChuffField, FloatsAndTruthValues) {
  EXPECT_EQ(bytesOf(float4(1.0f)), std::string("\x00\x00\x80\x3F", 4));
  float4 f;
  ASSERT_TRUE(readFrom(f, std::string("\x00\x00\x20\xC1", 4)));
  EXPECT_EQ(f.value(), -10.0f);
  EXPECT_EQ(printed(f), "-10");

  EXPECT_EQ(bytesOf(bool1(true)), "\x01");
  EXPECT_EQ(bytesOf(bool1(false)), std::string(1, '\0'));
  bool1 truth;
  ASSERT_TRUE(readFrom(truth, "\x01"));
  EXPECT_TRUE(truth.value());
  EXPECT_EQ(printed(truth), "1");
}

// A fixed string is padded with zeros or cut to its width without an error. Reading keeps the
// padding, so a value read back does not equal "SP" until the zeros are removed. Width 0 reads
// successfully, empties the value and takes nothing from the input.
TEST(ChuffField, FixedStringsArePaddedCutAndReadWhole) {
  EXPECT_EQ(bytesOf(fstring(4, "SP")), std::string("SP\0\0", 4));
  EXPECT_EQ(bytesOf(fstring(2, "LONGER")), "LO");

  fstring four(4);
  ASSERT_TRUE(readFrom(four, std::string("SP\0\0", 4)));
  EXPECT_EQ(four.value(), std::string("SP\0\0", 4));
  EXPECT_NE(four.value(), "SP");

  fstring empty(0, "old");
  std::istringstream in("abc");
  ChuffIStream stream(in);
  EXPECT_TRUE(empty.read(stream));
  EXPECT_EQ(empty.value(), "");
  EXPECT_EQ(in.tellg(), 0);
}

TEST(ChuffField, CountedStringsRefuseTextsTooLongForTheirLength) {
  // The literal is split because F is a hex digit and would otherwise be taken into the escape.
  EXPECT_EQ(bytesOf(ChuffString8("Foo")), "\x03" "Foo");
  EXPECT_EQ(bytesOf(ChuffString16("ab")), std::string("\x02\x00" "ab", 4));
  EXPECT_EQ(ChuffString8("Foo").size(), 4u);

  std::ostringstream out;
  ChuffOStream stream(out);
  EXPECT_THROW(ChuffString8(std::string(300, 'x')).write(stream), ChuffOError);
  EXPECT_EQ(out.str(), "");
  // 255 is the longest text a one-byte length can give; with the length byte that makes 256.
  EXPECT_EQ(bytesOf(ChuffString8(std::string(255, 'x'))).size(), 256u);
  EXPECT_THROW(bytesOf(ChuffString16(std::string(65536, 'x'))), ChuffOError);

  ChuffString8 back;
  ASSERT_TRUE(readFrom(back, "\x03" "Foo"));
  EXPECT_EQ(back.value(), "Foo");
  // The length promises five bytes and two follow, so the read fails and the earlier text stays.
  EXPECT_FALSE(readFrom(back, "\x05" "Fo"));
  EXPECT_EQ(back.value(), "Foo");
}

// The lengths claim 65535 and 4294967295 bytes, but only a few follow; the read has to fail at the
// end of the input.
TEST(ChuffField, ALengthLargerThanTheInputCostsOnlyWhatIsThere) {
  ChuffString16 text;
  EXPECT_FALSE(readFrom(text, std::string("\xFF\xFF" "abc", 5)));
  fstring huge(UINT32_MAX);
  EXPECT_FALSE(readFrom(huge, "short"));
  EXPECT_EQ(huge.value(), "");
}

// An ID of two bytes, low byte first, then a text with a one-byte length: 2 + 1 + 4 = 7 for
// "name".
TEST(ChuffField, IDStringPairs) {
  IDStringPair pair(0x0102, "name");
  EXPECT_EQ(bytesOf(pair), "\x02\x01\x04" "name");
  EXPECT_EQ(pair.size(), 7u);
  IDStringPair back;
  ASSERT_TRUE(readFrom(back, std::string("\x05\x00\x02" "ab", 5)));
  EXPECT_EQ(back.id(), 5);
  EXPECT_EQ(back.name(), "ab");
  EXPECT_EQ(printed(back), "5,ab");
  EXPECT_FALSE(readFrom(back, std::string("\x05\x00\x09" "ab", 5)));
}

TEST(ChuffField, UnsignedFieldsByWidthAndDecimals) {
  for (uint32_t width : {1u, 2u, 4u}) {
    auto field = makeUnsignedField(width);
    ASSERT_TRUE(field) << width;
    EXPECT_EQ(field->size(), width);
    EXPECT_EQ(field->number(), 0u);
  }
  // Other widths give a null pointer, not an exception, so callers have to test the result.
  for (uint32_t width : {0u, 3u, 8u}) EXPECT_FALSE(makeUnsignedField(width)) << width;

  std::ostringstream out;
  ChuffOStream stream(out);
  writeDecimal(stream, 0);
  writeDecimal(stream, 4294967295u);
  EXPECT_EQ(out.str(), "04294967295");
  EXPECT_EQ(stream.count(), 11u);
  EXPECT_EQ(printed(xbin()), "<generic xbin>");
}

TEST(ChuffField, ReadsAreTracedToTheChuffStream) {
  std::ostringstream traced;
  std::ostream* saved = Traceable<'c'>::setTrace(&traced);
  ChuffU16 number;
  readFrom(number, std::string("\x2A\x00", 2));
  fstring text(2);
  readFrom(text, "SP");
  // The old trace stream has to be put back before traced, a local, goes away.
  Traceable<'c'>::setTrace(saved);
  EXPECT_EQ(traced.str(), "42\nSP\n");
}
