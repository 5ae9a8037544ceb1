/*
 * Checks a rectangle of attach points, which is kept both as widths and as whole numbers of cells.
 * Setting a width computes the units from it and logs unusable values, whereas reading an entry
 * takes both as stored. That is why checkStored exists: a reader asks it whether the stored
 * numbers can be used.
 */
#include "support/AssertHooks.h"
#include "wiring/AttachPointSet.h"
#include "wiring/support/WiringFixture.h"

#include <cmath>
#include <limits>

namespace {

using qvtest::WiringTest;

class AttachPointSetTest : public WiringTest {};

// The width is divided by 0.05 and rounded: 0.13 gives 2.6 and so 3 cells, 0.02 gives 0.4 and so
// none, and 0.025 is exactly the half that goes up to 1. The width itself stays as given.
TEST_F(AttachPointSetTest, WidthsGiveWholeCellsHalvesUpward) {
  const struct {
    float width;
    int units;
  } cases[] = {{0.1f, 2}, {0.13f, 3}, {0.3f, 6}, {1.0f, 20}, {0.02f, 0}, {0.025f, 1}, {25.6f, 512}};
  for (const auto& c : cases) {
    AttachPointSet set;
    set.setXWidth(c.width);
    set.setYWidth(c.width);
    EXPECT_EQ(set.getXUnits(), c.units) << c.width;
    EXPECT_EQ(set.getYUnits(), c.units) << c.width;
    EXPECT_EQ(set.getXWidth(), c.width);
  }
  EXPECT_EQ(mLog.text(), "");
  EXPECT_EQ(AttachPointSet::gridCellSize(), 0.05f);
}

// The constructor logs the same complaint as the setters do, and each bad side gets its own line.
TEST_F(AttachPointSetTest, AFlatPolygonIsAnErrorLineNotAnAssertion) {
  qvtest::AssertRecorder asserts;
  AttachPointSet set(0.0f, 0.1f, math::Point(1, 2, 3));
  EXPECT_EQ(set.getXWidth(), 0.0f);
  EXPECT_EQ(set.getXUnits(), 0);
  EXPECT_EQ(set.getYUnits(), 2);
  set.setYWidth(-0.1f);
  EXPECT_EQ(set.getYWidth(), -0.1f) << "stored all the same";
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(logCount("newXWidth > 0"), 1) << mLog.text();
  EXPECT_EQ(logCount("newYWidth > 0"), 1) << mLog.text();
}

TEST_F(AttachPointSetTest, AWidthBeyondTheGridBoundGivesAnEmptySide) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinite = std::numeric_limits<float>::infinity();
  // 25.6 is the widest side, with 512 cells; 25.65 would be 513. Unlike the small negative width
  // above, which is stored, these widths are replaced by 0.
  for (const float width : {40.0f, 25.65f, 1e30f, -1e30f, infinite, nan}) {
    mLog.clear();
    AttachPointSet set;
    set.setXWidth(width);
    EXPECT_EQ(set.getXUnits(), 0) << width;
    EXPECT_EQ(set.getXWidth(), 0.0f) << width;
    EXPECT_EQ(logCount("CORRUPTED ASSET?: "), 1) << width << mLog.text();
  }
}

TEST_F(AttachPointSetTest, TheEntryKeepsWidthsUnitsAndCentre) {
  const AttachPointSet written(0.13f, 0.3f, math::Point(0.5f, -0.25f, 0.125f));
  const qvtest::ListFile file = qvtest::throughFile(written.toDictionary());
  EXPECT_EQ(file.printed.signature(), "xWidth:s yWidth:s xUnits:i yUnits:i center:l");
  EXPECT_EQ(file.printed.find("center")->signature(), "x:s y:s z:s");
  EXPECT_EQ(file.printed.find("xWidth")->text, "0.13");
  const AttachPointSet read(file.list);
  EXPECT_FLOAT_EQ(read.getXWidth(), 0.13f);
  EXPECT_FLOAT_EQ(read.getYWidth(), 0.3f);
  EXPECT_EQ(read.getXUnits(), 3);
  EXPECT_EQ(read.getYUnits(), 6);
  EXPECT_EQ(read.getCenter().x, 0.5f);
  EXPECT_EQ(read.getCenter().y, -0.25f);
  // The height of a set is the z of its centre.
  EXPECT_EQ(read.getHeight(), 0.125f);
}

TEST_F(AttachPointSetTest, StoredUnitsAreNotRecomputedAndMissingTermsAreZero) {
  const AttachPointSet read(qvtest::readListText("(xWidth => \"0.1\", xUnits => 5)"));
  EXPECT_FLOAT_EQ(read.getXWidth(), 0.1f);
  // A width of 0.1 would give 2 units, but the stored 5 stands, and checkStored does not object to
  // the mismatch.
  EXPECT_EQ(read.getXUnits(), 5);
  EXPECT_EQ(read.getYWidth(), 0.0f);
  EXPECT_EQ(read.getYUnits(), 0);
  EXPECT_EQ(read.getCenter().x, 0.0f);
  EXPECT_EQ(read.getHeight(), 0.0f);
  EXPECT_EQ(read.checkStored(), "");
  EXPECT_NE(AttachPointSet(qvtest::readListText("(xUnits => 513)")).checkStored(), "");
  EXPECT_NE(AttachPointSet(qvtest::readListText("(yUnits => -1)")).checkStored(), "");
  EXPECT_NE(AttachPointSet(qvtest::readListText("(xWidth => \"nan\")")).checkStored(), "");
  EXPECT_NE(AttachPointSet(qvtest::readListText("(center => (z => \"inf\"))")).checkStored(), "");
}

}  // namespace
