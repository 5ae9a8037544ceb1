/*
 * Checks the stored form of the wiring entries in both directions. Going out, each object's
 * toDictionary() is passed through qvtest::throughFile(), and the printed terms are reduced to a
 * signature of name and kind letter, which must equal a literal string and the signature that
 * signatureOf() makes from the WiringKeys tables. Coming in, hand-written list text goes through
 * readListText() into the reading constructors, and the getters show what was accepted. The
 * literals are the fixed point: a key that is renamed, moved or given another kind fails here.
 */
#include "wiring/APGridList.h"
#include "wiring/LogicalProxy.h"
#include "wiring/Obsolete.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringComponent.h"
#include "wiring/WiringKeys.h"
#include "wiring/support/WiringFixture.h"

#include <algorithm>

namespace {

using qvtest::WiringTest;

// How a term of a kind shows in the printed text.
char printedKind(WiringKeys::Kind kind) {
  // Several kinds share one letter, since only the printed shape counts: a Bool is
  // indistinguishable from an Integer, and vectors and points are plain sub-lists. Every kind
  // without a case of its own gives 's', so a new kind that prints as a number or a list needs a
  // case here.
  switch (kind) {
    case WiringKeys::Kind::Integer:
    case WiringKeys::Kind::Bool:
      return 'i';
    case WiringKeys::Kind::Vector:
    case WiringKeys::Kind::Point2:
    case WiringKeys::Kind::List:
      return 'l';
    default:
      return 's';
  }
}

template <size_t N>
std::string signatureOf(const std::array<WiringKeys::Key, N>& keys) {
  // The result has the same layout as signature() of a printed list: name, colon, letter, with one
  // blank between terms. A table of name (a string) and id (an integer) would give "name:s id:i".
  std::string text;
  for (const WiringKeys::Key& key : keys) {
    if (!text.empty()) text += ' ';
    text += std::string(key.name) + ":" + printedKind(key.kind);
  }
  return text;
}

class WiringFormatTest : public WiringTest {
protected:
  // Handed to the constructors that read a component or a grid; the last test ends by checking
  // that they put nothing in it.
  Obsolete mObsolete;
};

// Each entry as its class writes it, printed: the document's keys, kinds
// and order. An empty sub-list prints as nil ('n').
TEST_F(WiringFormatTest, EveryEntryHoldsItsKeysInOrder) {
  PhysicalProxy& gun = mCatalog.addPhysical("Gun", 0.1f, 0.05f, "rate/f/s/2/0/5", "fired");
  LogicalProxy& timer = mCatalog.addLogical("Timer", "speed/f/s/5/0/100", "tick");
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
  // Fatal on failure, because the complist checks further down look inside the first placed
  // component.
  ASSERT_TRUE(grids.placeComponent(0.0f, 0.0f, gun));
  const WiringComponent record(new LogicalProxy(timer));

  const std::string property = "name:s type:s controller:s initialValue:s noInit:i range:l";
  const std::string component =
      "name:s class:s type:s position:l placed:i panelX:s panelY:s id:i priority:i properties:l events:l";
  // A physical component is the common component entry with five keys after it, so both
  // expectations grow from one string, just as the table side joins kComponentEntry and
  // kPhysicalEntry.
  const std::string physical = component + " facing:s height:s model:s apSet:l weight:i";
  const std::string set = "xWidth:s yWidth:s xUnits:i yUnits:i center:l";
  const std::string grid = "gridwidth:s gridheight:s arraywidth:i arrayheight:i center:l master:i grid:l complist:l "
                           "aplist:l";
  // Each row is checked twice against the same literal: once for what the class wrote and once for
  // the table. Comparing only the class with the table would let a change made to both pass
  // unnoticed.
  const struct {
    const char* entry;
    Kintrovash::List written;
    std::string expected;
    std::string keys;  // the table's order
  } cases[] = {
      {"property", timer.getProperty(0).toDictionary(), property, signatureOf(WiringKeys::kPropertyEntry)},
      {"logic component", timer.toDictionary(), component, signatureOf(WiringKeys::kComponentEntry)},
      {"physical component", gun.toDictionary(), physical,
       signatureOf(WiringKeys::kComponentEntry) + " " + signatureOf(WiringKeys::kPhysicalEntry)},
      {"attach-point set", gun.getAttachPointSet().toDictionary(), set, signatureOf(WiringKeys::kAttachPointSetEntry)},
      {"grid", grids.getGrid(0)->toDictionary(), grid, signatureOf(WiringKeys::kGridEntry)},
      {"gridlist", grids.toDictionary(), "apgrid:l", "apgrid:l"},
      {"wiring component", record.toDictionary(), "compname:s class:s position:l properties:l",
       signatureOf(WiringKeys::kWiringComponentEntry)},
  };
  for (const auto& c : cases) {
    const qvtest::ListFile file = qvtest::throughFile(c.written);
    EXPECT_EQ(file.printed.signature(), c.expected) << c.entry;
    EXPECT_EQ(c.keys, c.expected) << c.entry;
  }

  // The nested entries.
  const qvtest::ListFile stored = qvtest::throughFile(grids.toDictionary());
  // The first grid inside the gridlist; at() throws on an empty list where an index would be
  // undefined.
  const qvtest::PrintedTerm& written = stored.printed.terms.at(0);
  EXPECT_EQ(written.find("center")->signature(), "x:s y:s z:s");
  // The count belongs to the 0.3 by 0.2 set added at the top of the test.
  EXPECT_EQ(written.find("grid")->terms.size(), 24u);
  EXPECT_EQ(written.find("grid")->terms[0].name + ":" + written.find("grid")->terms[0].kind, "id:i");
  EXPECT_EQ(written.find("aplist")->signature(), "ap:l");
  EXPECT_EQ(written.find("aplist")->terms[0].signature(), set);
  ASSERT_EQ(written.find("complist")->signature(), "comp:l");
  const qvtest::PrintedTerm& comp = written.find("complist")->terms[0];
  // Inside a grid, a component carries CompID after its own keys, which the same gun printed alone
  // does not have.
  EXPECT_EQ(comp.signature(), physical + " CompID:i");
  EXPECT_EQ(comp.find("position")->signature(), "x:s y:s");
  EXPECT_EQ(comp.find("properties")->signature(), "rate:l");
  EXPECT_EQ(comp.find("properties")->terms[0].signature(), property);
  // The two ends of a range are terms without a name, so nothing stands before either colon.
  EXPECT_EQ(comp.find("properties")->terms[0].find("range")->signature(), ":s :s");
  EXPECT_EQ(comp.find("events")->signature(), "name:s");
  EXPECT_EQ(comp.find("type")->text, "P");
  EXPECT_EQ(qvtest::throughFile(timer.toDictionary()).printed.find("type")->text, "L");
}

// No object is written here: these tables are compared with literals alone, which pins their
// names, kinds and order.
TEST_F(WiringFormatTest, TheDocumentTablesNameEveryTerm) {
  EXPECT_EQ(signatureOf(WiringKeys::kRootEntry),
            "debugging:i user:s name:s extends:s description:s group:s dontcarelist:l components:l wires:l "
            "gridlist:l");
  EXPECT_EQ(signatureOf(WiringKeys::kDontCareEntry), "userconst:s vehicledata:s userinit:s uservars:s");
  EXPECT_EQ(signatureOf(WiringKeys::kWireEntry),
            "name:s wireType:s sourceObj:s destObj:s sourceEvent:s destProp:s sourceProp:s value:s sourceID:i "
            "destID:i sourceX:s sourceY:s destX:s destY:s id:i ctime:i dontcare:s wirecolor:i");
}

TEST_F(WiringFormatTest, ReadersTakeKeysInAnyOrderAndNoOtherKind) {
  mCatalog.addPhysical("Gun", 0.05f, 0.05f, "rate/f/s/2/0/5", "fired");
  // The list runs backwards, with properties ahead of the class they belong to, and leaves out
  // several keys. A reader that went by position, or needed the class before the properties, would
  // fail.
  const PhysicalProxy reversed(
      qvtest::readListText("(weight => 3, height => \"0.5\", facing => \"s\", properties => (rate => (initialValue => "
                           "\"4\", name => \"rate\")), id => 12, panelY => \"7\", panelX => \"6\", position => (y => "
                           "\"2\", x => \"1\"), class => \"Gun\", name => \"Gun1\")"),
      mObsolete);
  EXPECT_EQ(reversed.getName(), "Gun1");
  EXPECT_EQ(reversed.getID(), 12);
  EXPECT_EQ(reversed.getX(), 1.0f);
  EXPECT_EQ(reversed.getY(), 2.0f);
  EXPECT_EQ(reversed.getPanelX(), 6.0f);
  EXPECT_EQ(reversed.getPanelY(), 7.0f);
  EXPECT_EQ(reversed.getFacing(), 's');
  EXPECT_EQ(reversed.getHeight(), 0.5f);
  // The 4 occurs only in the text and not in the catalogue's description of rate, so it shows that
  // the stored value was taken.
  EXPECT_EQ(reversed.findProperty("rate")->getInitialValue(), "4");

  // Terms of the wrong kind read as missing.
  const PhysicalProxy wrong(qvtest::readListText("(class => \"Gun\", name => 5, id => \"12\", panelX => 6, height => 1, "
                                                 "facing => \"e\", position => \"1,2\")"),
                            mObsolete);
  // Each getter gives its empty or zero value, not a converted one: id is the string "12" and
  // reads as 0, while panelX is the integer 6 where a string is expected, and also reads as 0.
  EXPECT_EQ(wrong.getName(), "");
  EXPECT_EQ(wrong.getID(), 0);
  EXPECT_EQ(wrong.getPanelX(), 0.0f);
  EXPECT_EQ(wrong.getHeight(), 0.0f);
  EXPECT_EQ(wrong.getX(), 0.0f);
  const AttachPointSet set(qvtest::readListText("(xUnits => \"5\", xWidth => 5, center => \"0 0 1\")"));
  EXPECT_EQ(set.getXUnits(), 0);
  EXPECT_EQ(set.getXWidth(), 0.0f);
  // The centre is a string here and not a sub-list, so its last number, 1, must not turn up as the
  // height.
  EXPECT_EQ(set.getHeight(), 0.0f);
  const APGrid grid(qvtest::readListText("(master => \"9\", arraywidth => \"2\", arrayheight => 1)"), mObsolete);
  EXPECT_EQ(grid.getMaster(), 0);
  EXPECT_EQ(grid.getArrayWidth(), 0);
  // Names are found whatever their letter case.
  EXPECT_EQ(AttachPointSet(qvtest::readListText("(XUNITS => 4)")).getXUnits(), 4);
  EXPECT_TRUE(mObsolete.isEmpty());
}

}  // namespace
