// The length-prefixed texts of compiled-class records: names with a one-byte
// length, the class search path with a two-byte one.
#include "assets/ChuffField.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

template <class Field>
std::string encoded(const std::string& text) {
  std::ostringstream out;
  ChuffOStream stream(out);
  Field(text).write(stream);
  return out.str();
}

template <class Field>
bool decode(Field& field, const std::string& bytes) {
  std::istringstream in(bytes);
  ChuffIStream stream(in);
  return field.read(stream);
}

}  // namespace

TEST(VmfStringField, NamesAndTheSearchPathRoundTrip) {
  EXPECT_EQ(encoded<ChuffString8>(""), std::string(1, '\0'));
  ChuffString8 name("old");
  ASSERT_TRUE(decode(name, std::string(1, '\0')));
  EXPECT_EQ(name.value(), "");

  const std::string path = "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";
  ASSERT_EQ(path.size(), 65u);
  EXPECT_EQ(encoded<ChuffString16>(path), std::string("\x41\x00", 2) + path);
  EXPECT_EQ(ChuffString16(path).size(), 67u);
  ChuffString16 readPath;
  ASSERT_TRUE(decode(readPath, encoded<ChuffString16>(path)));
  EXPECT_EQ(readPath.value(), path);

  // A length byte of 200 is a length, not a negative number.
  const std::string long200(200, 'n');
  ChuffString8 longName;
  ASSERT_TRUE(decode(longName, "\xC8" + long200));
  EXPECT_EQ(longName.value(), long200);
}

TEST(VmfStringField, ARecordEndingEarlyFailsTheRead) {
  ChuffString8 name("kept");
  EXPECT_FALSE(decode(name, ""));
  EXPECT_EQ(name.value(), "kept");
  ChuffString16 path("kept");
  EXPECT_FALSE(decode(path, std::string(1, '\x05')));
  EXPECT_EQ(path.value(), "kept");
  EXPECT_FALSE(decode(name, "\x04" "abc"));
}
