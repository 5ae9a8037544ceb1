/*
 * Checks a single grid: an array of cells built from attach point sets, each cell holding no
 * attach point, a free one or the ID of the component on it. Placing snaps a footprint to the
 * cells, hands out the next ID, writes the position back to the caller's proxy and selects the new
 * component. The tests draw the array as text and compare pictures, which shows cells touched by
 * mistake as well. The later tests read grids from entries, among them damaged ones, where cells
 * and component list must end up agreeing.
 */
#include "support/AssertHooks.h"
#include "wiring/APGrid.h"
#include "wiring/Obsolete.h"
#include "wiring/support/WiringFixture.h"

#include <limits>
#include <string>

namespace {

using qvtest::WiringTest;

// The cells of a grid, one line per row from the top row down: '.' no
// attach point, 'o' free, the grid component ID otherwise.
std::string picture(const APGrid& grid) {
  std::string text;
  // Row 0 is the bottom row, so counting down puts y upward in the picture, as on the chassis.
  for (int row = grid.getArrayHeight() - 1; row >= 0; --row) {
    for (int column = 0; column < grid.getArrayWidth(); ++column) {
      const int value = grid.valueAtCell(column, row);
      // Only the last digit is shown: ID 12 would appear as 2. Pictures tell components apart as
      // long as a test stays below ten IDs.
      text += value == APGrid::INVALID_COMP ? '.' : value == 0 ? 'o' : static_cast<char>('0' + value % 10);
    }
    text += '\n';
  }
  return text;
}

// A grid of one set 0.3 x 0.2 centred at (0, 0, 0.1): 6 x 4 cells.
APGrid testGrid() {
  // A cell is 0.05 wide, so 0.3 x 0.2 gives 6 x 4 cells, with the left edge at -0.15 and the
  // bottom at -0.1. Column 3 runs from x = 0 to 0.05 and row 2 from y = 0 to 0.05, which is where
  // the frequent position (0.01, 0.01) falls.
  return APGrid(std::vector<AttachPointSet>{AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f))});
}

// Gives each test a fresh 6 x 4 grid, proxies of any footprint, and a way to send a grid through a
// file.
class APGridTest : public WiringTest {
protected:
  APGridTest() : mGrid(testGrid()) {}

  // A component of a footprint of the given widths (centred at the origin).
  PhysicalProxy& footprint(const std::string& className, float xWidth, float yWidth, char facing = 'n') {
    // The proxy is the catalogue's own, not a copy, so a placement changes it and the test can
    // read the snapped position from it.
    PhysicalProxy& proxy = mCatalog.addPhysical(className, xWidth, yWidth);
    proxy.setFacing(facing);
    return proxy;
  }
  // The grid written to a file and read back.
  APGrid throughFile(const APGrid& grid) { return APGrid(qvtest::throughFile(grid.toDictionary()).list, mObsolete); }

  APGrid mGrid;
  // Reading a grid notes here the classes that the catalogue does not have.
  Obsolete mObsolete;
};

TEST_F(APGridTest, OneSetGivesAFreeArrayAroundItsCentre) {
  EXPECT_EQ(mGrid.getArrayWidth(), 6);
  EXPECT_EQ(mGrid.getArrayHeight(), 4);
  EXPECT_FLOAT_EQ(mGrid.getGridWidth(), 0.3f);
  EXPECT_FLOAT_EQ(mGrid.getGridHeight(), 0.2f);
  EXPECT_FLOAT_EQ(mGrid.getLeft(), -0.15f);
  EXPECT_FLOAT_EQ(mGrid.getBottom(), -0.1f);
  EXPECT_FLOAT_EQ(mGrid.getHeight(), 0.1f);
  EXPECT_EQ(picture(mGrid), "oooooo\noooooo\noooooo\noooooo\n");
  EXPECT_EQ(mGrid.valueAt(-0.16f, 0.0f), -1) << "left of the grid";
  EXPECT_FALSE(mGrid.hasSelection());
}

TEST_F(APGridTest, PositionsThatAreNoNumberFindNoCell) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinite = std::numeric_limits<float>::infinity();
  // NaN fails every comparison, and converting a float beyond the int range is undefined in C++.
  // The bounds therefore have to be tested on the float, before any cell index is made from it.
  for (const float bad : {nan, infinite, -infinite, 1e30f, -1e30f}) {
    EXPECT_EQ(mGrid.valueAt(bad, 0.0f), -1) << bad;
    EXPECT_EQ(mGrid.valueAt(0.0f, bad), -1) << bad;
    int column = 0, row = 0;
    // Leaves out -1e30 alone: the lookups by value must refuse it, but cellIndexAt is not held to
    // an answer for it.
    if (!std::isfinite(bad) || bad > 1e20f) {
      EXPECT_FALSE(mGrid.cellIndexAt(bad, 0.0f, column, row)) << bad;
    }
    EXPECT_FALSE(mGrid.isOccupied(bad, bad));
    EXPECT_FALSE(mGrid.selectAt(bad, bad));
    PhysicalProxy& dot = footprint("Dot", 0.05f, 0.05f);
    EXPECT_FALSE(mGrid.placeComponent(bad, bad, dot));
  }
  // None of the refused placements used up an ID.
  EXPECT_EQ(mGrid.getMaster(), 0);
}

TEST_F(APGridTest, FootprintsSnapToTheCells) {
  PhysicalProxy& one = footprint("One", 0.05f, 0.05f);
  ASSERT_TRUE(mGrid.placeComponent(0.01f, 0.01f, one));
  // One cell is an odd width, so the component takes the cell under the pointer and moves to its
  // centre. 0.01 lies in the cell from 0 to 0.05, whose centre is 0.025.
  EXPECT_EQ(mGrid.valueAtCell(3, 2), 1);
  EXPECT_NEAR(one.getX(), 0.025f, 1e-6f);
  EXPECT_NEAR(one.getY(), 0.025f, 1e-6f);
  EXPECT_FLOAT_EQ(one.getHeight(), 0.1f) << "the caller's proxy gets the height";
  EXPECT_EQ(mGrid.getComponentCount(), 1);
  EXPECT_NEAR(mGrid.getComponent(0)->getX(), 0.025f, 1e-6f) << "the grid keeps a copy";

  APGrid other = testGrid();
  PhysicalProxy& two = footprint("Two", 0.1f, 0.1f);
  // Two cells are an even width, so the centre goes to the nearest cell line. From 0.04 that is
  // 0.05, which covers columns 3 and 4 and rows 2 and 3.
  ASSERT_TRUE(other.placeComponent(0.04f, 0.04f, two));
  EXPECT_EQ(picture(other), "ooo11o\nooo11o\noooooo\noooooo\n");
  EXPECT_NEAR(two.getX(), 0.05f, 1e-6f);
  EXPECT_NEAR(two.getY(), 0.05f, 1e-6f);

  APGrid third = testGrid();
  ASSERT_TRUE(third.placeComponent(0.01f, 0.01f, two));
  EXPECT_EQ(picture(third), "oooooo\noo11oo\noo11oo\noooooo\n");
  // Compared exactly on purpose: adding up cell widths from the left edge can leave a tiny float
  // remainder instead of 0.
  EXPECT_EQ(two.getX(), 0.0f) << "snapped to exactly 0";
  EXPECT_EQ(two.getY(), 0.0f);
}

TEST_F(APGridTest, ATurnedFootprintRunsAlongY) {
  PhysicalProxy& bar = footprint("Bar", 0.15f, 0.05f, 'e');
  // Facing e swaps the sides, so the 3 x 1 bar becomes one column of three rows, centred on row 2:
  // column 3, rows 1 to 3.
  ASSERT_TRUE(mGrid.placeComponent(0.01f, 0.01f, bar));
  EXPECT_EQ(picture(mGrid), "ooo1oo\nooo1oo\nooo1oo\noooooo\n");
  bar.setFacing('n');
  // Facing north the bar would need columns 2 to 4 of row 2, and column 3 is covered by the bar
  // placed before. At (-0.09, -0.09) it needs columns 0 to 2 of row 0, which are free.
  EXPECT_FALSE(mGrid.validateFootprint(0.01f, 0.01f, bar));
  EXPECT_TRUE(mGrid.validateFootprint(-0.09f, -0.09f, bar));
}

TEST_F(APGridTest, IdsGrowAndCoveredCellsRefuse) {
  PhysicalProxy& dot = footprint("Dot", 0.05f, 0.05f);
  ASSERT_TRUE(mGrid.placeComponent(-0.14f, -0.09f, dot));
  EXPECT_TRUE(mGrid.isSelectedAt(-0.14f, -0.09f)) << "a placement selects what it placed";
  ASSERT_TRUE(mGrid.placeComponent(0.14f, 0.09f, dot));
  EXPECT_EQ(mGrid.getSelectedID(), 2);
  EXPECT_FALSE(mGrid.placeComponent(0.14f, 0.09f, dot)) << "covered";
  // The master is the highest ID given out so far, and a refused placement leaves it alone.
  EXPECT_EQ(mGrid.getMaster(), 2);
  EXPECT_FALSE(mGrid.placeComponent(0.16f, 0.09f, dot)) << "off the array";
  EXPECT_TRUE(mGrid.removeAt(-0.14f, -0.09f));
  ASSERT_TRUE(mGrid.placeComponent(0.0f, 0.0f, dot));
  EXPECT_EQ(mGrid.valueAt(0.0f, 0.0f), 3) << "a removed ID is not handed out again";
  // getComponent counts by position in the list and getComponentAt takes the grid component ID.
  // With ID 1 removed, position 0 holds ID 2.
  EXPECT_EQ(mGrid.getComponent(0)->getX(), mGrid.getComponentAt(2)->getX());
  EXPECT_EQ(mGrid.getComponent(2), nullptr);
  EXPECT_EQ(mGrid.getComponent(-1), nullptr);
}

TEST_F(APGridTest, SelectionMasksAndRemoval) {
  PhysicalProxy& dot = footprint("Dot", 0.05f, 0.05f);
  ASSERT_TRUE(mGrid.placeComponent(0.01f, 0.01f, dot));
  // This is the proxy's own ID, not the number stored in the cells, and findComponentByID searches
  // for this one.
  const int id = mGrid.getSelectedProxy()->getID();
  EXPECT_EQ(mGrid.findComponentByID(id), mGrid.getComponent(0));
  EXPECT_EQ(mGrid.findComponentByID(id + 1000), nullptr);
  EXPECT_FALSE(mGrid.removeAt(-0.1f, -0.05f)) << "a free cell";
  EXPECT_TRUE(mGrid.hasSelection()) << "the selection stays";

  PhysicalProxy& two = footprint("Two", 0.1f, 0.1f);
  // The 2 x 2 footprint snaps to the corner at (-0.1, -0.05) and masks columns 0 and 1 of rows 0
  // and 1. The point tested next lies in the bottom left cell.
  mGrid.maskFootprint(-0.1f, -0.05f, two);
  EXPECT_TRUE(mGrid.isMaskedAt(-0.11f, -0.06f));
  EXPECT_FALSE(mGrid.isMaskedAt(0.01f, 0.01f));
  mGrid.maskFootprint(0.14f, 0.09f, two);  // partly off the array: the cells inside
  EXPECT_TRUE(mGrid.isMaskedAt(0.14f, 0.09f));
  EXPECT_TRUE(mGrid.selectAt(0.01f, 0.01f));
  EXPECT_FALSE(mGrid.isMaskedAt(-0.11f, -0.06f)) << "selecting clears the masks";

  PhysicalProxy removed;
  // The component is copied to the caller before the grid lets go of it. Its cells become free,
  // and the selection goes with it because it was the selected one.
  EXPECT_TRUE(mGrid.removeGridComponent(0.01f, 0.01f, removed));
  EXPECT_EQ(removed.getID(), id);
  EXPECT_EQ(removed.getClassName(), "Dot");
  EXPECT_EQ(mGrid.valueAt(0.01f, 0.01f), 0);
  EXPECT_FALSE(mGrid.hasSelection());
  EXPECT_FALSE(mGrid.removeSelected());
  EXPECT_FALSE(mGrid.removeGridComponent(0.01f, 0.01f, removed));
  EXPECT_EQ(mLog.text(), "");

  qvtest::AssertRecorder asserts;
  // Asking for the selected proxy without a selection fires an assertion and gives null, so
  // callers should ask hasSelection() first.
  EXPECT_EQ(mGrid.getSelectedProxy(), nullptr);
  EXPECT_TRUE(asserts.fired("selectedComponent != INVALID_COMP"));
}

TEST_F(APGridTest, AnUnknownFacingIsAnErrorLineAndUsesTheNorthUnits) {
  qvtest::AssertRecorder asserts;
  // There is no facing 'q'. The placement still goes ahead with unturned sides, and the bad value
  // costs one log line, not an assertion.
  PhysicalProxy& bar = footprint("Bar", 0.1f, 0.05f, 'q');
  ASSERT_TRUE(mGrid.placeComponent(0.01f, 0.01f, bar));
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(logCount("APGrid::placeComponent: false"), 1) << mLog.text();
  EXPECT_NEAR(bar.getX(), 0.0f, 1e-6f) << "two units along x: on a cell line";
  EXPECT_NEAR(bar.getY(), 0.025f, 1e-6f);
}

TEST_F(APGridTest, ClearFreesEveryCell) {
  APGrid gapped(std::vector<AttachPointSet>{AttachPointSet(0.1f, 0.1f, math::Point(-0.1f, 0.0f, 0.0f)),
                                            AttachPointSet(0.1f, 0.1f, math::Point(0.1f, 0.0f, 0.0f))});
  // The sets span x from -0.15 to -0.05 and from 0.05 to 0.15. The array covers both, so the two
  // columns between them exist but have no attach points.
  EXPECT_EQ(picture(gapped), "oo..oo\noo..oo\n");
  PhysicalProxy& wide = footprint("Wide", 0.3f, 0.05f);
  EXPECT_FALSE(gapped.validateFootprint(0.0f, 0.01f, wide)) << "over the gap";
  PhysicalProxy& dot = footprint("Dot", 0.05f, 0.05f);
  ASSERT_TRUE(gapped.placeComponent(-0.14f, 0.01f, dot));
  gapped.clear();
  // After clear() the gap counts as free too, since each cell is simply set to free. The sets are
  // kept, and only a rebuild from them brings the gap back.
  EXPECT_EQ(picture(gapped), "oooooo\noooooo\n");
  EXPECT_EQ(gapped.getComponentCount(), 0);
  EXPECT_EQ(gapped.getMaster(), 0);
  EXPECT_FALSE(gapped.hasSelection());
  EXPECT_EQ(gapped.getAttachPointSets().size(), 2u);
  gapped.addAttachPointSet(AttachPointSet(0.05f, 0.1f, math::Point(0.0f, 0.0f, 0.0f)));
  // The added set is one column wide and centred on the line between columns 2 and 3. It fills
  // column 3, so column 2 is all that remains of the gap.
  EXPECT_EQ(picture(gapped), "oo.ooo\noo.ooo\n") << "rebuilt from all its sets";
}

TEST_F(APGridTest, TheEntryGivesTheSameGridBack) {
  PhysicalProxy& dot = footprint("Dot", 0.05f, 0.05f);
  PhysicalProxy& bar = footprint("Bar", 0.15f, 0.05f, 'e');
  ASSERT_TRUE(mGrid.placeComponent(-0.14f, -0.09f, dot));
  ASSERT_TRUE(mGrid.placeComponent(0.01f, 0.01f, bar));
  // Removing ID 1 leaves the IDs 2 and 3 in use, so the file has to keep the numbers as they are.
  // Counting again on reading would give 1 and 2.
  ASSERT_TRUE(mGrid.removeAt(-0.14f, -0.09f));
  ASSERT_TRUE(mGrid.placeComponent(0.14f, 0.09f, dot));
  mGrid.maskFootprint(-0.1f, -0.05f, dot);
  const APGrid read = throughFile(mGrid);
  EXPECT_EQ(picture(read), picture(mGrid));
  EXPECT_EQ(picture(read), "ooo2o3\nooo2oo\nooo2oo\noooooo\n");
  EXPECT_FALSE(read.isMaskedAt(-0.1f, -0.05f)) << "masks are not written";
  EXPECT_EQ(read.getMaster(), 3);
  // The last placement had selected its dot, but a grid read from an entry starts with nothing
  // selected.
  EXPECT_FALSE(read.hasSelection());
  EXPECT_FLOAT_EQ(read.getGridWidth(), 0.3f);
  EXPECT_FLOAT_EQ(read.getGridHeight(), 0.2f);
  EXPECT_FLOAT_EQ(read.getHeight(), 0.1f);
  ASSERT_EQ(read.getAttachPointSets().size(), 1u);
  EXPECT_EQ(read.getAttachPointSets()[0].getXUnits(), 6);
  ASSERT_EQ(read.getComponentCount(), 2);
  EXPECT_EQ(read.getComponentAt(2)->getClassName(), "Bar");
  EXPECT_EQ(read.getComponentAt(2)->getFacing(), 'e');
  EXPECT_EQ(read.getComponentAt(3)->getClassName(), "Dot");
  // Column 5 begins at 0.1, so its centre is 0.125: the snapped position is stored, not the 0.14
  // that was asked for.
  EXPECT_NEAR(read.getComponentAt(3)->getX(), 0.125f, 1e-6f);
  EXPECT_TRUE(mObsolete.isEmpty());
}

TEST_F(APGridTest, StoredCellsAreTakenAsFarAsTheyGo) {
  const std::string sizes = "(arraywidth => 2, arrayheight => 2, gridwidth => \"0.1\", gridheight => \"0.1\", ";
  const APGrid extra(qvtest::readListText(sizes + "grid => (id => 0, id => -1, id => 0, id => 0, id => 0))"),
                     mObsolete);
  // Terms fill the cells from the bottom left, row by row. The second term, -1, leaves the gap at
  // the bottom right, and the fifth finds no cell in a 2 x 2 array.
  EXPECT_EQ(picture(extra), "oo\no.\n");
  const APGrid few(qvtest::readListText(sizes + "grid => (id => 0, id => 0, id => 0))"), mObsolete);
  EXPECT_EQ(picture(few), "o.\noo\n") << "a cell without a term is no attach point";
  const APGrid none(qvtest::readListText(sizes + "grid => (id => 0, note => \"x\", cell => 0))"), mObsolete);
  // The string term takes no cell, so the two int terms fill the bottom row and the top row stays
  // without attach points.
  EXPECT_EQ(picture(none), "..\noo\n") << "int terms of any name";
}

TEST_F(APGridTest, CellsOfNoPlacedComponentBecomeFree) {
  mCatalog.addPhysical("Dot", 0.05f, 0.05f);
  const APGrid read(qvtest::readListText(
                        "(arraywidth => 3, arrayheight => 1, gridwidth => \"0.15\", gridheight => \"0.05\", "
                        "master => 1, grid => (id => 1, id => 4, id => 7), complist => ("
                        "comp => (class => \"Dot\", name => \"D1\", facing => \"n\", position => (x => \"-0.05\", y => \"0\"), "
                        "CompID => 1), "
                        "comp => (class => \"Gone\", name => \"G\", facing => \"n\", CompID => 4)))"),
                    mObsolete);
  // Only cell 1 has a component that could be loaded. ID 4 belongs to a class the catalogue lacks
  // and ID 7 to no component; left as they were, those cells would stay covered with nothing there
  // to remove.
  EXPECT_EQ(picture(read), "1oo\n") << "the vanished class's cell and the stray one are free";
  EXPECT_EQ(read.getComponentCount(), 1);
  ASSERT_NE(mObsolete.find("Gone"), nullptr);
  EXPECT_FALSE(mObsolete.find("Gone")->componentFound);
  // The entry says master 1, but a component was stored with ID 4, even if its class is gone. The
  // stray 7 in the cells does not count. The next placement gets 5.
  EXPECT_EQ(read.getMaster(), 4) << "at least the largest stored ID";
  APGrid grid = read;
  // A copy, so that placing it does not alter the catalogue's proxy.
  PhysicalProxy dot = *mCatalog.findPhysicalProxy("Dot");
  ASSERT_TRUE(grid.placeComponent(0.0f, 0.0f, dot)) << "the freed cell takes a component";
  EXPECT_EQ(grid.valueAt(0.0f, 0.0f), 5);
  EXPECT_TRUE(grid.removeAt(0.0f, 0.0f));
  EXPECT_TRUE(grid.removeAt(-0.05f, 0.0f)) << "the loaded component";
}

// A damaged file puts a component where its cells are not: it could not be
// picked up where it is shown, so it is dropped and its cells are free.
TEST_F(APGridTest, AComponentOffItsOwnCellsIsDropped) {
  mCatalog.addPhysical("Dot", 0.05f, 0.05f);
  const APGrid read(qvtest::readListText(
                        "(arraywidth => 3, arrayheight => 1, gridwidth => \"0.15\", gridheight => \"0.05\", "
                        "master => 2, grid => (id => 1, id => 0, id => 2), complist => ("
                        "comp => (class => \"Dot\", name => \"D1\", facing => \"n\", position => (x => \"-0.05\", y => \"0\"), "
                        "CompID => 1), "
                        "comp => (class => \"Dot\", name => \"D2\", facing => \"n\", position => (x => \"0\", y => \"0\"), "
                        "CompID => 2)))"),
                    mObsolete);
  // D2 is positioned at x = 0, which is column 1, while the cell with its ID is column 2. D1 at
  // -0.05 is the centre of column 0, where its ID stands, and stays.
  EXPECT_EQ(picture(read), "1oo\n");
  EXPECT_EQ(read.getComponentCount(), 1);
  EXPECT_EQ(logCount("APGrid::APGrid(): component D2 does not lie on its own cells, dropped"), 1) << mLog.text();
  // No grid ID: it would sit on a free cell.
  const APGrid unnamed(qvtest::readListText(
                           "(arraywidth => 1, arrayheight => 1, gridwidth => \"0.05\", gridheight => \"0.05\", "
                           "grid => (id => 0), complist => (comp => (class => \"Dot\", name => \"D0\", "
                           "facing => \"n\")))"),
                       mObsolete);
  // A missing ID reads as 0, which is also what a free cell holds. Merely comparing the two would
  // accept the component.
  EXPECT_EQ(unnamed.getComponentCount(), 0);
  EXPECT_EQ(logCount("APGrid::APGrid(): component D0 does not lie on its own cells, dropped"), 1) << mLog.text();
}

TEST_F(APGridTest, EntriesOutOfBoundsAreRefused) {
  // Each entry breaks one rule. A side of 512 cells is still accepted and 600 is not; negative
  // sizes and numbers that are not finite are refused, also inside a stored set.
  const struct {
    const char* entry;
    bool refused;
  } cases[] = {
      {"(arraywidth => 512, arrayheight => 512)", false},
      {"(arraywidth => -3, arrayheight => 2)", true},
      {"(arraywidth => 2, arrayheight => 100000)", true},
      {"(arraywidth => 2, arrayheight => 2, gridwidth => \"nan\")", true},
      {"(arraywidth => 2, arrayheight => 2, center => (x => \"inf\"))", true},
      {"(aplist => (ap => (xUnits => 600)))", true},
      {"(aplist => (ap => (xUnits => 3, center => (y => \"-nan\"))))", true},
      {"(aplist => (ap => (xUnits => 3, xWidth => \"0.15\")))", false},
  };
  for (const auto& c : cases) {
    const Kintrovash::List entry = qvtest::readListText(c.entry);
    // refusalOf gives the reason as text, so an empty text means the entry is accepted.
    EXPECT_EQ(APGrid::refusalOf(entry).empty(), !c.refused) << c.entry;
    if (c.refused) {
      // Building a grid from a refused entry is allowed and gives one without cells, where lookups
      // find nothing.
      const APGrid read(entry, mObsolete);
      EXPECT_EQ(read.getArrayWidth(), 0) << c.entry;
      EXPECT_EQ(read.valueAt(0.0f, 0.0f), -1) << c.entry;
    }
  }
}

TEST_F(APGridTest, PrintGridLogsEveryCellRowByRow) {
  APGrid small(std::vector<AttachPointSet>{AttachPointSet(0.1f, 0.05f, math::Point(0.0f, 0.0f, 0.0f))});
  small.maskFootprint(0.01f, 0.01f, footprint("Dot", 0.05f, 0.05f));
  small.printGrid();
  ASSERT_EQ(mLog.lines().size(), 2u);
  EXPECT_NE(mLog.lines()[0].find("APGrid::printGrid: Value <masked> (1 AP sets)"), std::string::npos);
  // The set has two cells in one row. Each prints its value and then its mask in angle brackets,
  // and x = 0.01 lies in the second cell, so only that one shows <1>.
  EXPECT_NE(mLog.lines()[1].find("0  <0>  0  <1>  "), std::string::npos) << mLog.text();
}

}  // namespace
