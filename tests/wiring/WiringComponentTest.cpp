/*
 * Covers the WiringComponent record, which answers for name, class, position and properties from
 * the proxy it is given and writes them as a dictionary, and WiringComponentList, which finds and
 * removes records by exact name.
 */
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringComponent.h"
#include "wiring/support/WiringFixture.h"

namespace {

using qvtest::WiringTest;

class WiringComponentTest : public WiringTest {};

TEST_F(WiringComponentTest, TheRecordWritesItsOwnDictionary) {
  // "bad" has the unknown type x and is skipped, so "rate" gets index 0 and "fire" index 1. Index
  // 2 is past the end and yields an empty name.
  auto* proxy = new PhysicalProxy(mCatalog.addPhysical("Gun", 0.05f, 0.05f, "rate/f/s/2/0/5 bad/x/s fire/n/n"));
  proxy->setName("Gun1");
  proxy->setPosition(2.5f, 0.0f);
  const WiringComponent record(proxy);
  EXPECT_EQ(record.getName(), "Gun1");
  EXPECT_EQ(record.getClassName(), "Gun");
  EXPECT_EQ(record.getType(), 'P');
  EXPECT_EQ(record.getX(), 2.5f);
  EXPECT_FALSE(record.isFlagged());
  ASSERT_EQ(record.getNumProperties(), 2);
  EXPECT_EQ(record.getPropName(1), "fire");
  EXPECT_EQ(record.getPropType(0), "f");
  EXPECT_EQ(record.getPropInitialValue(0), "2");
  EXPECT_EQ(record.getPropName(2), "");
  EXPECT_TRUE(record.getStringList().empty());
  const qvtest::ListFile file = qvtest::throughFile(record.toDictionary());
  EXPECT_EQ(file.printed.signature(), "compname:s class:s position:l properties:l");
  const qvtest::PrintedTerm* position = file.printed.find("position");
  EXPECT_EQ(position->signature(), "x:s y:s");
  // Coordinates are written as text with six decimals, so 2.5 becomes "2.500000".
  EXPECT_EQ(position->terms[0].text, "2.500000");
  EXPECT_EQ(position->terms[1].text, "0.000000");
  const qvtest::PrintedTerm* properties = file.printed.find("properties");
  EXPECT_EQ(properties->signature(), ":l :l");
  EXPECT_EQ(properties->terms[0].signature(), "propname:s type:s initialvalue:s");

  // A proxy without a catalogue class has no properties, and the term is then written with kind
  // 'n' instead of as an empty list.
  const WiringComponent bare(new PhysicalProxy());
  EXPECT_EQ(qvtest::throughFile(bare.toDictionary()).printed.find("properties")->kind, 'n');
  const WiringComponent none;
  EXPECT_EQ(none.getName(), "");
  EXPECT_EQ(none.getType(), '\0');
}

TEST_F(WiringComponentTest, TheListFindsAndRemovesTheFirstOfAName) {
  WiringComponentList list;
  EXPECT_EQ(list.find("Gun1"), nullptr);
  EXPECT_FALSE(list.remove("Gun1"));
  WiringComponent& first = list.addPhysicalComponent(1.0f, 2.0f, 'e');
  first.getProxy()->setName("Gun1");
  WiringComponent& second = list.addPhysicalComponent(3.0f, 4.0f, 'w');
  // The list accepts a second record of the same name; find and remove act on the one added first.
  // The references taken here are compared after the list has grown and shrunk, so records must
  // keep their addresses.
  second.getProxy()->setName("Gun1");
  EXPECT_EQ(first.getX(), 1.0f);
  EXPECT_EQ(dynamic_cast<PhysicalProxy*>(second.getProxy())->getFacing(), 'w');
  EXPECT_EQ(list.find("Gun1"), &first);
  EXPECT_EQ(list.find("gun1"), nullptr) << "names match exactly";
  EXPECT_TRUE(list.remove("Gun1"));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.find("Gun1"), &second);
  EXPECT_TRUE(list.remove("Gun1"));
  EXPECT_EQ(list.size(), 0);
}

}  // namespace
