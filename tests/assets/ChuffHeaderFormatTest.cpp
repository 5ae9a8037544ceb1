/*
 * Checks how the layout of a chunk header is parsed from the spec in a header line, built by hand
 * and written back. Parsing chooses between a flat layout, one with levels and one with IDs,
 * according to the fields the spec names. By hand, addField() places a field after the earlier
 * ones and returns its index, and a role setter then marks that index as type, length or another
 * role. Parsing or writing a spec freezes the format against further changes.
 */
#include "assets/Chuff.h"
#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormat.h"
#include "assets/ChuffHeaderFormatWithIDs.h"
#include "assets/ChuffHeaderFormatWithLevels.h"
#include "assets/ChuffIO.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const char* layoutName(const ChuffHeaderFormat* format) {
  if (dynamic_cast<const ChuffHeaderFormatWithLevels*>(format)) return "levels";
  if (dynamic_cast<const ChuffHeaderFormatWithIDs*>(format)) return "ids";
  return "flat";
}

// "refused", or the layout and every field as name@offset+size and its kind.
std::string parse(const std::string& spec) {
  // An empty input is enough, since createChuff() works from the spec and no chunk is read here.
  std::istringstream nothing;
  ChuffSpecCursor cursor(spec);
  std::unique_ptr<Chuff> chuff = ChuffHeaderFormat::createChuff(cursor, std::make_unique<ChuffIOIStream>(nothing));
  if (!chuff) return "refused";
  const ChuffHeaderFormat* format = chuff->format();
  std::ostringstream out;
  out << layoutName(format);
  for (size_t i = 0; i < format->fieldCount(); ++i) {
    const ChuffHeaderFormat::Entry& entry = format->entry(i);
    // Unsigned integers derive from xbin and print as "i"; everything else prints as "s".
    bool integer = dynamic_cast<const xbin*>(entry.mField.get()) != nullptr;
    out << " " << entry.mName << "@" << entry.mOffset << "+" << entry.mField->size() << (integer ? "i" : "s");
  }
  return out.str();
}

std::string specOf(ChuffHeaderFormat& format) {
  std::ostringstream out;
  ChuffOStream stream(out);
  format.writeSpec(stream);
  return out.str();
}

// The order of the addField() calls sets the offsets: type at 0, length at 2, level at 4.
void buildCompiledClassLayout(ChuffHeaderFormatWithLevels& format) {
  format.setTypeField(format.addField(std::make_unique<fstring>(2)));
  format.setLengthField(format.addField(std::make_unique<ChuffU16>()));
  format.setLevelField(format.addField(std::make_unique<ChuffU8>()));
}

}  // namespace

TEST(ChuffHeaderFormat, SpecsAcceptedAndRefused) {
  struct Case {
    // S gives the size of the whole header; the other items give an offset and a width, with T2
    // short for offset 0. Bytes that no item claims become unnamed fields: ",S5,T2,L2.2" covers 0
    // to 3, so byte 4 shows as "@4+1i". A width of 3 has no integer type, so in ",S5,T2,L2.3"
    // those bytes become a string field without the length role.
    const char* spec;
    // Refused are specs whose fields overlap or pass the size, as in ",S3,T2,L2.2", which needs
    // four bytes; those with both N and I; and those that give the type two different places.
    // Repeating the same T2 is accepted. For T4294967295.2 the end would wrap to 1 in 32 bits, and
    // that is refused too.
    const char* fields;
  } cases[] = {
      {",S5,T2,L2.2", "flat <type>@0+2s <length>@2+2i @4+1i"},
      {",S5,T2,L2.2,N4.1", "levels <type>@0+2s <length>@2+2i <level>@4+1i"},
      {",S20,T4,I8.4,P12.4,L16.4", "ids <type>@0+4s @4+4i <ID>@8+4i <parent>@12+4i <length>@16+4i"},
      {",S4,L3.1,T2", "flat <type>@0+2s @2+1i <length>@3+1i"},
      {",S5,T2,L2.3", "flat <type>@0+2s @2+3s"},
      {",S5,X3,T2,L2.2", "flat <type>@0+2s <length>@2+2i @4+1i"},
      {",S6,T2,L2.2\r  ", "flat <type>@0+2s <length>@2+2i @4+2i"},
      {",S4,T2,T2,L2.2", "flat <type>@0+2s <length>@2+2i"},
      {",S10,T2,L2.2,Fname.4.3", "flat <type>@0+2s <length>@2+2i name@4+3s @7+3s"},
      {",S6,T2,L2.2,A3", "flat <type>@0+2s <length>@2+2i @4+2i"},
      {"", "flat"},
      {",T4,L4.4", "refused"},
      {",S8,T4,L2.4", "refused"},
      {",S6,T2,L2.2;", "refused"},
      {",S8,T2,T4.2,L6.2", "refused"},
      {",S6,T2,L2.2,N4.1,I5.1", "refused"},
      {",S6,T2,L2.2,F5", "flat <type>@0+2s <length>@2+2i @4+2i"},
      {",S4,T2,L2.2", "flat <type>@0+2s <length>@2+2i"},
      {",S3,T2,L2.2", "refused"},
      {",S99999999999,T2,L2.2", "refused"},
      {",S4294967295,T4294967295.2,L2", "refused"},
      {",S6,T2,L2.2,Fname,5", "flat <type>@0+2s <length>@2+2i @4+2i"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.spec), c.fields) << "spec " << c.spec;
}

// A3 claims no bytes of the header: its value is kept as a(), and bytes 4 and 5 become an unnamed
// field.
TEST(ChuffHeaderFormat, AParsedFormatIsFrozenAndKeepsItsAValue) {
  std::istringstream nothing;
  ChuffSpecCursor cursor(",S6,T2,L2.2,A3");
  auto chuff = ChuffHeaderFormat::createChuff(cursor, std::make_unique<ChuffIOIStream>(nothing));
  ASSERT_TRUE(chuff);
  EXPECT_EQ(chuff->format()->a(), 3);
  EXPECT_TRUE(chuff->format()->isFrozen());
  EXPECT_THROW(chuff->format()->addField(std::make_unique<ChuffU8>()), ChuffHeaderError);
}

TEST(ChuffHeaderFormat, WrittenSpecs) {
  ChuffHeaderFormatWithLevels compiled;
  buildCompiledClassLayout(compiled);
  EXPECT_EQ(specOf(compiled), ",S5,T2,L2.2,N4.1");
  // Writing twice gives the same text, but the first writing has frozen the format, so the changes
  // below throw.
  EXPECT_EQ(specOf(compiled), ",S5,T2,L2.2,N4.1");
  EXPECT_THROW(compiled.addField(std::make_unique<ChuffU8>()), ChuffHeaderError);
  EXPECT_THROW(compiled.setA(2), ChuffHeaderError);

  ChuffHeaderFormat named;
  named.setTypeField(named.addField(std::make_unique<fstring>(4)));
  named.setLengthField(named.addField(std::make_unique<ChuffU32>()));
  named.addField(std::make_unique<ChuffU16>());
  named.addField("note", std::make_unique<fstring>(3));
  named.setA(4);
  // The widths 4 + 4 + 2 + 3 make S13. The unnamed field at offset 8 is not listed and shows only
  // in the size and in the offset 10 of "note".
  EXPECT_EQ(specOf(named), ",S13,T4,L4.4,A4,Fnote.10.3");

  // The values 0 and 1 are left out of the spec; the 4 above was written.
  for (int32_t a : {0, 1}) {
    ChuffHeaderFormat plain;
    plain.setTypeField(plain.addField(std::make_unique<fstring>(2)));
    plain.setLengthField(plain.addField(std::make_unique<ChuffU16>()));
    plain.setA(a);
    EXPECT_EQ(specOf(plain), ",S4,T2,L2.2") << a;
  }

  ChuffHeaderFormatWithIDs ids;
  ids.setTypeField(ids.addField(std::make_unique<fstring>(4)));
  ids.setIDField(ids.addField(std::make_unique<ChuffU32>()));
  ids.setParentField(ids.addField(std::make_unique<ChuffU32>()));
  ids.setLengthField(ids.addField(std::make_unique<ChuffU32>()));
  EXPECT_EQ(specOf(ids), ",S16,T4,L12.4,I4.4,P8.4");
}

TEST(ChuffHeaderFormat, ParsedSpecsWriteBackInTheirShortestForm) {
  std::istringstream nothing;
  ChuffSpecCursor cursor(",S8,T0.4,L4.4");
  auto chuff = ChuffHeaderFormat::createChuff(cursor, std::make_unique<ChuffIOIStream>(nothing));
  ASSERT_TRUE(chuff);
  // An offset of 0 is dropped, so T0.4 comes back as T4.
  EXPECT_EQ(specOf(*chuff->format()), ",S8,T4,L4.4");
}

// A type needs a string field and a length an integer one, and with two fields the valid indexes
// are 0 and 1. A refused call leaves the role free, so setTypeField(type) still works afterwards,
// but only once.
TEST(ChuffHeaderFormat, MisuseThrows) {
  ChuffHeaderFormatWithLevels format;
  int16_t type = format.addField(std::make_unique<fstring>(2));
  int16_t length = format.addField(std::make_unique<ChuffU16>());
  EXPECT_THROW(format.setTypeField(length), ChuffHeaderError);
  EXPECT_THROW(format.setLengthField(type), ChuffHeaderError);
  EXPECT_THROW(format.setTypeField(-1), ChuffHeaderError);
  EXPECT_THROW(format.setTypeField(2), ChuffHeaderError);
  EXPECT_THROW(specOf(format), ChuffHeaderError);
  EXPECT_TRUE(format.setTypeField(type));
  EXPECT_THROW(format.setTypeField(type), ChuffHeaderError);
  EXPECT_TRUE(format.setLengthField(length));
  EXPECT_EQ(format.entry(type).mName, "<type>");
  EXPECT_EQ(format.entry(length).mName, "<length>");
  // The level layout needs its level field before it can be written.
  EXPECT_THROW(specOf(format), ChuffHeaderError);
  // The failed attempts to write have not frozen the format, so it can still be completed.
  EXPECT_FALSE(format.isFrozen());

  ChuffHeaderFormat noRoles;
  EXPECT_THROW(noRoles.setHeader(ChuffChunkHeader("XX"), 0), ChuffHeaderError);
}
