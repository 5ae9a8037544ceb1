/*
 * Checks how a list of grids spreads its work over the grids it holds. Attach point sets are
 * sorted into grids by height, and a call with an x and y then goes to the first grid with an
 * attach point there. Indexes and IDs of components run across the whole list. Most tests build a
 * list, place copies of a one-cell dot and compare the list's answer with that of the single grid.
 * The later tests send lists through a file or damaged text, and the last one holds a drag's
 * footprint against the real drop.
 */
#include "support/AssertHooks.h"
#include "wiring/APGridList.h"
#include "wiring/Obsolete.h"
#include "wiring/support/WiringFixture.h"

namespace {

using qvtest::WiringTest;

// Adds a one-cell component to the wiring fixture, and the record that reading a grid from an
// entry requires as its second argument.
class APGridListTest : public WiringTest {
protected:
  PhysicalProxy& dot() {
    // Registers the class on first use only, so later calls in a test reach the same proxy. What a
    // placement writes into it, such as the height, can be read back with another dot().
    if (mCatalog.findPhysicalProxy("Dot") == nullptr) mCatalog.addPhysical("Dot", 0.05f, 0.05f);
    // The lookup gives a const proxy, but a placement writes to the one it is handed, so the const
    // has to go.
    return const_cast<PhysicalProxy&>(*mCatalog.findPhysicalProxy("Dot"));
  }
  Obsolete mObsolete;
};

// The first and third set share height 0.1 and go to grid 0, although the 0.2 set comes between
// them. Grids keep the order in which their heights first appeared.
TEST_F(APGridListTest, SetsOfOneHeightShareAGrid) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.1f)));
  grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.2f)));
  grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.3f, 0.0f, 0.1f)));
  ASSERT_EQ(grids.size(), 2);
  EXPECT_EQ(grids.getGrid(0)->getAttachPointSets().size(), 2u);
  EXPECT_FLOAT_EQ(grids.getGrid(0)->getHeight(), 0.1f);
  EXPECT_FLOAT_EQ(grids.getGrid(1)->getHeight(), 0.2f);
  EXPECT_EQ(grids.findGridByHeight(0.2f), grids.getGrid(1));
  // Floats near 0.2 are about 1.5e-8 apart, so this height is some seven steps away and belongs to
  // no grid. A height must be passed on unchanged to find its grid again.
  EXPECT_EQ(grids.findGridByHeight(0.2000001f), nullptr) << "heights compare exactly";
  EXPECT_EQ(grids.getGrid(2), nullptr);
  EXPECT_EQ(grids.getGrid(-1), nullptr);
  EXPECT_EQ(grids.getFirstAttachPointSet(), &grids.getGrid(0)->getAttachPointSets()[0]);
}

TEST_F(APGridListTest, TheFirstGridWithAnAttachPointAnswers) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(-0.1f, 0.0f, 0.1f)));
  grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(0.1f, 0.0f, 0.1f)));  // a gap between
  grids.addAttachPointSet(AttachPointSet(0.4f, 0.1f, math::Point(0.0f, 0.0f, 0.3f)));
  // Grid 0 covers x from -0.15 to -0.05 and from 0.05 to 0.15. Grid 1 covers -0.2 to 0.2, so x = 0
  // falls through the gap to it. Both end at y = 0.05, which leaves y = 0.2 on neither.
  EXPECT_EQ(grids.gridAt(-0.1f, 0.0f), grids.getGrid(0));
  EXPECT_EQ(grids.gridAt(0.0f, 0.0f), grids.getGrid(1)) << "the first grid's gap";
  EXPECT_EQ(grids.gridAt(0.0f, 0.2f), nullptr);
  EXPECT_TRUE(grids.canPlaceComponent(0.0f, 0.0f, dot()));
  ASSERT_TRUE(grids.placeComponent(0.0f, 0.0f, dot()));
  // 0.3 is the height of grid 1, which shows that the drop chose the same grid as gridAt and wrote
  // its height into the caller's proxy.
  EXPECT_FLOAT_EQ(dot().getHeight(), 0.3f);
  EXPECT_TRUE(grids.isOccupied(0.0f, 0.0f));
  EXPECT_FALSE(grids.placeComponent(0.0f, 0.2f, dot())) << "on no grid";
  EXPECT_FALSE(grids.removeAt(0.0f, 0.2f));
  grids.maskFootprint(-0.1f, 0.0f, dot());
  EXPECT_TRUE(grids.getGrid(0)->isMaskedAt(-0.1f, 0.0f));
  grids.maskFootprint(0.0f, 0.2f, dot());
  EXPECT_FALSE(grids.getGrid(0)->isMaskedAt(-0.1f, 0.0f)) << "every mask is cleared first";
}

TEST_F(APGridListTest, SelectingLeavesOneGridWithASelection) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
  grids.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(1.0f, 0.0f, 0.2f)));
  // Each placement selects within its own grid and leaves the other grid's selection alone, so two
  // selections exist until selectAt succeeds.
  ASSERT_TRUE(grids.placeComponent(0.01f, 0.01f, dot()));
  ASSERT_TRUE(grids.placeComponent(1.01f, 0.01f, dot()));
  EXPECT_TRUE(grids.getGrid(0)->hasSelection());
  EXPECT_TRUE(grids.getGrid(1)->hasSelection());
  // The dot covers the cell from 0 to 0.05 on both axes, and 0.06 lies in the next one. A miss
  // must not clear what was selected.
  EXPECT_FALSE(grids.selectAt(0.06f, 0.06f)) << "a free attach point";
  EXPECT_TRUE(grids.getGrid(0)->hasSelection());
  EXPECT_TRUE(grids.getGrid(1)->hasSelection());
  EXPECT_TRUE(grids.selectAt(1.01f, 0.01f));
  EXPECT_FALSE(grids.getGrid(0)->hasSelection());
  EXPECT_TRUE(grids.getGrid(1)->hasSelection());
  EXPECT_EQ(grids.getSelectedProxy(), grids.getGrid(1)->getComponent(0));
  // Takes the dot off grid 1. The one on grid 0 lost its selection above, so the second call has
  // nothing to remove although a component is left.
  EXPECT_TRUE(grids.removeSelected());
  EXPECT_EQ(grids.getComponentCount(), 1);
  EXPECT_FALSE(grids.removeSelected());
  EXPECT_EQ(grids.getSelectedProxy(), nullptr);
  PhysicalProxy removed;
  EXPECT_TRUE(grids.removeGridComponent(0.01f, 0.01f, removed));
  EXPECT_EQ(grids.getComponentCount(), 0);
  grids.clearGrids();
  // clearGrids empties the grids but keeps them, so grid 0 can still be asked. x = 0.5 lies
  // between its edge at 0.1 and the next grid's at 0.9. Only clear() drops the grids themselves.
  EXPECT_EQ(grids.getGrid(0)->valueAt(0.5f, 0.0f), -1) << "beyond the grid";
  grids.clear();
  EXPECT_FALSE(grids.hasGrids());
}

// The grids cover x from -0.25 to 0.25 and from 0.75 to 1.25, so two components land on the first
// and three on the second. List index 3 is therefore component 1 of grid 1.
TEST_F(APGridListTest, ComponentsAreNumberedGridByGrid) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.5f, 0.05f, math::Point(0.0f, 0.0f, 0.1f)));
  grids.addAttachPointSet(AttachPointSet(0.5f, 0.05f, math::Point(1.0f, 0.0f, 0.2f)));
  std::vector<int> ids;
  for (const float x : {-0.2f, 0.0f, 0.8f, 1.0f, 1.2f}) {
    // Each round places a copy with an ID of its own. Placing the shared dot itself would leave
    // the search by ID nothing to tell the five apart.
    PhysicalProxy component(dot());
    component.assignNewID();
    ASSERT_TRUE(grids.placeComponent(x, 0.0f, component)) << x;
    ids.push_back(component.getID());
  }
  EXPECT_EQ(grids.getComponentCount(), 5);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(grids.getComponent(i), nullptr) << i;
    EXPECT_EQ(grids.getComponent(i), grids.getGrid(i < 2 ? 0 : 1)->getComponent(i < 2 ? i : i - 2)) << i;
    EXPECT_EQ(grids.findComponentByID(ids[static_cast<size_t>(i)]), grids.getComponent(i)) << i;
  }
  EXPECT_EQ(grids.getComponent(5), nullptr);
  EXPECT_EQ(grids.findComponentByID(-7), nullptr);
  // Recording starts here because a negative index fires an assertion as well as giving null.
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(grids.getComponent(-1), nullptr);
  EXPECT_TRUE(asserts.fired("index >= 0"));
}

TEST_F(APGridListTest, AnEmptyListHasNoFirstSetAndWritesAnEmptyEntry) {
  APGridList grids;
  {
    // The inner block ends the recording before the list is written and read.
    qvtest::AssertRecorder asserts;
    EXPECT_EQ(grids.getFirstAttachPointSet(), nullptr);
    EXPECT_TRUE(asserts.fired("apGridList.size() > 0"));
  }
  Kintrovash::List document;
  document.addList("gridlist", grids.toDictionary());
  const qvtest::ListFile file = qvtest::throughFile(document);
  // An empty list comes back from the file as kind n, not as a list of kind l. Reading it must
  // still work and give no grids.
  EXPECT_EQ(file.printed.signature(), "gridlist:n");
  Kintrovash::List entry;
  file.list.getList("gridlist", entry);
  grids.fromDictionary(entry, mObsolete);
  EXPECT_FALSE(grids.hasGrids());
}

TEST_F(APGridListTest, TheEntryGivesTheGridsBackWhateverTheirNames) {
  APGridList written;
  written.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
  written.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(1.0f, 0.0f, 0.2f)));
  ASSERT_TRUE(written.placeComponent(1.01f, 0.01f, dot()));
  const qvtest::ListFile file = qvtest::throughFile(written.toDictionary());
  EXPECT_EQ(file.printed.signature(), "apgrid:l apgrid:l");
  APGridList read;
  read.fromDictionary(file.list, mObsolete);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read.getComponentCount(), 1);
  EXPECT_TRUE(read.isOccupied(1.01f, 0.01f));
  read.fromDictionary(file.list, mObsolete);
  // Two grids are already there and two more are added. A caller that wants to replace the
  // contents has to call clear() first.
  EXPECT_EQ(read.size(), 4) << "reading appends";

  std::string renamed = file.text;
  // The search goes on from the last replacement and ends because the word put in does not contain
  // the one looked for.
  for (size_t at = renamed.find("apgrid"); at != std::string::npos; at = renamed.find("apgrid", at)) {
    renamed.replace(at, 6, "chassis");
  }
  APGridList other;
  other.fromDictionary(qvtest::readListText(renamed), mObsolete);
  // Both entries load under another name, so the reader must not select grids by the entry's name.
  EXPECT_EQ(other.size(), 2);
}

TEST_F(APGridListTest, ARefusedGridIsSkippedWithItsComponents) {
  // Registers the class before reading, since a stored component whose class the catalogue lacks
  // is not placed.
  dot();
  const std::string good =
      "apgrid => (arraywidth => 1, arrayheight => 1, gridwidth => \"0.05\", gridheight => \"0.05\", "
      "grid => (id => 1), complist => (comp => (class => \"Dot\", name => \"D\", facing => \"n\", CompID => 1)))";
  for (const char* bad : {"arraywidth => -3", "arraywidth => 100000"}) {
    // The count of log lines below is per entry, so the line of the previous round has to go.
    mLog.clear();
    APGridList read;
    read.fromDictionary(
        qvtest::readListText(std::string("(apgrid => (") + bad +
                             ", complist => (comp => (class => \"Dot\", CompID => 1))), " + good + ")"),
        mObsolete);
    ASSERT_EQ(read.size(), 1) << bad;
    // The refused entry holds a Dot with CompID 1 too. A count of 2 would mean that its component
    // had slipped into the list without its grid.
    EXPECT_EQ(read.getComponentCount(), 1) << "the next grid loads";
    EXPECT_EQ(logCount("CORRUPTED ASSET?: APGrid: grid entry 0 refused ("), 1) << mLog.text();
  }
}

// The footprint a drag shows is the drop's own answer: where it is shown
// to fit, the component goes; where it does not, each cell says why, also
// the cells off the grid (drawn where they would lie).
TEST_F(APGridListTest, TheFootprintSaysWhatTheDropDoes) {
  using State = APGrid::FootprintCell::State;
  using Placement = APGrid::Placement;
  struct Case {
    const char* what;
    float x;
    float y;
    Placement placement;
    int free;
    int taken;
    int off;
    // With the pointer at 0.17, just past the edge at 0.15, the footprint still snaps to columns 5
    // and 6, yet all four cells count as off. Column 5 is expected here for that reason, although
    // the grid has it.
    int offColumn;  // a column the off cells lie in, -99 for none
  };
  // A 6 x 4 grid (columns 0..5 from x = -0.15, rows 0..3 from y = -0.1)
  // with a dot on column 3, row 3; a 2 x 2 footprint.
  const Case cases[] = {
      {"inside", -0.05f, 0.0f, Placement::kFits, 4, 0, 0, -99},
      {"over the dot", 0.05f, 0.05f, Placement::kCellsTaken, 3, 1, 0, -99},
      {"at the edge", 0.13f, 0.0f, Placement::kOffTheGrid, 2, 0, 2, 6},
      {"partly off, the pointer off", 0.17f, 0.0f, Placement::kOffTheGrid, 0, 0, 4, 5},
      {"at the edge over the dot", 0.03f, 0.095f, Placement::kCellsTaken, 1, 1, 2, -99},
      {"fully off", 1.0f, 0.0f, Placement::kOffTheGrid, 0, 0, 4, 22},
  };
  mCatalog.addPhysical("Square", 0.1f, 0.1f);
  const PhysicalProxy& square = *mCatalog.findPhysicalProxy("Square");
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
  ASSERT_TRUE(grids.placeComponent(0.03f, 0.08f, dot()));
  for (const Case& c : cases) {
    APGridList::Footprint footprint;
    grids.footprintAt(c.x, c.y, square, footprint);
    // The grid is named even when the pointer is far off it, as at x = 1.0, because a drag needs a
    // lattice on which to draw the refused cells.
    EXPECT_EQ(footprint.grid, grids.getGrid(0)) << c.what << ": laid on the grid";
    // A taken cell outweighs one off the grid: "at the edge over the dot" has one taken and two
    // off and answers kCellsTaken.
    EXPECT_EQ(footprint.placement(), c.placement) << c.what;
    EXPECT_EQ(grids.placementAt(c.x, c.y, square), c.placement) << c.what;
    int counts[3] = {0, 0, 0};
    bool offColumnSeen = false;
    for (const APGrid::FootprintCell& cell : footprint.cells) {
      EXPECT_TRUE(cell.onLattice) << c.what;
      ++counts[static_cast<int>(cell.state)];
      if (cell.state == State::kOff && cell.column == c.offColumn) offColumnSeen = true;
    }
    EXPECT_EQ(counts[static_cast<int>(State::kFree)], c.free) << c.what;
    EXPECT_EQ(counts[static_cast<int>(State::kTaken)], c.taken) << c.what;
    EXPECT_EQ(counts[static_cast<int>(State::kOff)], c.off) << c.what;
    if (c.offColumn != -99) {
      EXPECT_TRUE(offColumnSeen) << c.what << ": off cells lie in column " << c.offColumn;
    }
    // The drop itself.
    const bool fits = c.placement == Placement::kFits;
    EXPECT_EQ(grids.canPlaceComponent(c.x, c.y, square), fits) << c.what;
    // The drop goes to copies of the list and the proxy. A square placed for good would cover
    // cells that the later cases expect to be free.
    APGridList dropped(grids);
    PhysicalProxy copy(square);
    EXPECT_EQ(dropped.placeComponent(c.x, c.y, copy), fits) << c.what;
  }
  APGridList none;
  APGridList::Footprint footprint;
  none.footprintAt(0.0f, 0.0f, square, footprint);
  EXPECT_EQ(footprint.grid, nullptr) << "no chassis grid, nothing to show";
  EXPECT_TRUE(footprint.cells.empty());
  // No cell refuses here, since there are none, so an empty footprint must not be mistaken for one
  // that fits.
  EXPECT_FALSE(footprint.fits());
}

}  // namespace
