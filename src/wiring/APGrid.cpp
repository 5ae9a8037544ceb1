/*
 * Keeps a rectangular array of cells over a group of attach-point sets, and the components placed
 * on it. A cell holds 0 when free, a component's grid ID when taken and INVALID_COMP where there
 * is no attach point; mPlaced maps the same IDs to the component records, so the two must change
 * together. The layout has to be computed before the cells can be filled. Placing checks a whole
 * footprint before it writes a cell, while removing goes through the current selection. A grid can
 * also be written to a document and rebuilt from one, which drops records and frees cells that do
 * not match.
 */
#include "wiring/APGrid.h"

#include "util/ErrorLog.h"
#include "wiring/GridIterator.h"
#include "wiring/InvalidComponent.h"
#include "wiring/KintPointList.h"
#include "wiring/WiringState.h"
#include "wiring/WiringKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The bounds the layout starts from.
constexpr float kFarBound = 10000.0f;
// Positions closer to 0 than this are 0.
constexpr float kSnap = 0.0001f;

bool isFinite(const math::Point& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// floor(offset / cell) as an int, false when it is no number or beyond int.
// Calls at(px, py) with the middle of each cell the set covers when put at
// (x, y) with the facing (cells of side c), row by row, until at answers
// false. The set's centre offset is not turned.
template <typename At>
void forEachFootprintPoint(const AttachPointSet& set, float x, float y, char facing, float c, At at) {
  // With cells of side 1, a set 3 wide and 2 deep, centred on 0 and facing 'n' at (0, 0), has its
  // corner at (-1.5, 1); the points run from (-1, 0.5) to (1, -0.5). Facing 'e' swaps the sides:
  // the corner is (-1, 1.5) and the points run from (-0.5, 1) to (0.5, -1).
  const float h = c * 0.5f;
  const bool turned = facing == 'e' || facing == 'w';
  const float w = turned ? set.getYWidth() : set.getXWidth();
  const float d = turned ? set.getXWidth() : set.getYWidth();
  // Footprints come from models and documents: never more than a grid side.
  const int nx = std::min(turned ? set.getYUnits() : set.getXUnits(), AttachPointSet::kMaxUnits);
  // The cap bounds the loops below whatever counts the set carries.
  const int ny = std::min(turned ? set.getXUnits() : set.getYUnits(), AttachPointSet::kMaxUnits);
  // The corner at the smallest x and the largest y.
  const float ox = set.getCenter().x - w * 0.5f + x;
  const float oy = set.getCenter().y + d * 0.5f + y;
  for (int r = 0; r < ny; ++r) {
    for (int k = 0; k < nx; ++k) {
      // Middles rather than corners are used, so a small rounding error in the position does not
      // tip a point into the neighbouring cell.
      if (!at(ox + static_cast<float>(k) * c + h, oy - static_cast<float>(r) * c - h)) return;
    }
  }
}

bool cellNumber(float offset, float cell, int& number) {
  // Floor, not a cast, which would round towards 0: with cells of side 1 an offset of -0.5 gives
  // -1, outside the grid, where a cast would give column 0.
  const double index = std::floor(static_cast<double>(offset) / static_cast<double>(cell));
  // Written as a negated range test because NaN fails both comparisons and so is refused too;
  // converting such a value to int would be undefined.
  if (!(index >= static_cast<double>(INT_MIN) && index <= static_cast<double>(INT_MAX))) return false;
  number = static_cast<int>(index);
  return true;
}

}  // namespace

APGrid::APGrid() : mCellSize(AttachPointSet::gridCellSize()) {}

APGrid::APGrid(const std::vector<AttachPointSet>& sets) : APGrid() {
  // Without sets there is nothing to measure, and the grid stays without cells.
  if (sets.empty()) return;
  mSets = sets;
  // The layout sizes mCells, and initCells can only fill cells that exist.
  computeLayout();
  initCells();
}

APGrid::APGrid(const APGrid& other)
    : mPlaced(other.mPlaced),
      mGridWidth(other.mGridWidth),
      mGridHeight(other.mGridHeight),
      mArrayWidth(other.mArrayWidth),
      mArrayHeight(other.mArrayHeight),
      mCellSize(AttachPointSet::gridCellSize()),
      mCenter(other.mCenter),
      mCells(other.mCells),
      mMaster(other.mMaster),
      mSelectedComponent(other.mSelectedComponent),
      mSets(other.mSets) {}

// The cell size is not assigned: every constructor takes it from AttachPointSet::gridCellSize().
APGrid& APGrid::operator=(const APGrid& other) {
  if (this == &other) return *this;
  mPlaced = other.mPlaced;
  mGridWidth = other.mGridWidth;
  mGridHeight = other.mGridHeight;
  mArrayWidth = other.mArrayWidth;
  mArrayHeight = other.mArrayHeight;
  mCenter = other.mCenter;
  mCells = other.mCells;
  mMaster = other.mMaster;
  mSelectedComponent = other.mSelectedComponent;
  mSets = other.mSets;
  return *this;
}

// --- layout -----------------------------------------------------------------

void APGrid::computeLayout() {
  // Everything derived from the sets is reset first, so that each early return below leaves a grid
  // without cells, on which every position query misses.
  mSelectedComponent = INVALID_COMP;
  mCells.clear();
  mGridWidth = mGridHeight = 0.0f;
  mArrayWidth = mArrayHeight = 0;
  if (mSets.empty()) return;
  float minX = kFarBound, minY = kFarBound, maxX = -kFarBound, maxY = -kFarBound;
  for (const AttachPointSet& set : mSets) {
    const math::Point& c = set.getCenter();
    const float hx = set.getXWidth() * 0.5f, hy = set.getYWidth() * 0.5f;
    // A NaN edge loses the comparisons in min and max and leaves the bounds alone. If all edges
    // are NaN, the maximum stays below the minimum, and the range test further down refuses the
    // negative count.
    for (const float x : {c.x - hx, c.x + hx}) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
    for (const float y : {c.y - hy, c.y + hy}) {
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // The height comes from the first set alone; those of the others play no part.
  mCenter = math::Point((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, mSets.front().getHeight());
  // The half makes the later cast round to the nearest count: a span of 5.98 cells becomes 6.48
  // and then 6, where plain truncation would lose a column.
  const float columns = (maxX - minX) / mCellSize + 0.5f;
  const float rows = (maxY - minY) / mCellSize + 0.5f;
  // Sets far apart (or no numbers at all) would make an array no chassis
  // has; the model is refused rather than the memory run out.
  const float limit = AttachPointSet::kMaxUnits + 1;
  // The limit is one above kMaxUnits because the counts are still fractions: anything below it
  // truncates to kMaxUnits at most. The negated form also catches NaN.
  if (!(columns >= 0.0f && columns < limit && rows >= 0.0f && rows < limit) || !isFinite(mCenter)) {
    ErrorLog::printError("CORRUPTED ASSET?: APGrid: attach points span %g x %g, more than %d cells or no number\n",
                         static_cast<double>(maxX - minX), static_cast<double>(maxY - minY),
                         AttachPointSet::kMaxUnits);
    // A centre that is no number would spoil each position worked out from it, and refusalOf would
    // turn the grid away once stored.
    if (!isFinite(mCenter)) mCenter = math::Point();
    return;
  }
  mArrayWidth = static_cast<int>(columns);
  mArrayHeight = static_cast<int>(rows);
  // The size is taken from the whole cells, not from the measured span, so that the edges fall on
  // cell borders.
  mGridWidth = static_cast<float>(mArrayWidth) * mCellSize;
  mGridHeight = static_cast<float>(mArrayHeight) * mCellSize;
  mCells.assign(static_cast<size_t>(mArrayWidth) * static_cast<size_t>(mArrayHeight), Cell());
}

void APGrid::initCells() {
  for (Cell& cell : mCells) cell = Cell();
  GridInitializer initializer;
  // No offset and facing 'n': the sets lie where their own centres put them.
  for (const AttachPointSet& set : mSets) walk(set, 0.0f, 0.0f, 'n', initializer);
}

void APGrid::addAttachPointSet(const AttachPointSet& set) {
  // A further set can move the bounds and with them the index of every cell, so the grid is built
  // anew from all the sets. Components placed before the call and the selection are lost.
  std::vector<AttachPointSet> sets = mSets;
  sets.push_back(set);
  *this = APGrid(sets);
}

void APGrid::clear() {
  mPlaced.clear();
  for (Cell& cell : mCells) cell = Cell{0, false};
  // Numbering can start over because mPlaced is empty by now; the next component gets ID 1.
  mMaster = 0;
  mSelectedComponent = INVALID_COMP;
}

// --- position queries --------------------------------------------------------

bool APGrid::cellIndexAt(float x, float y, int& column, int& row) const {
  // Tells only the cell numbers, which may be negative or beyond the array; callers check the
  // range. When the column fails, the row is left unwritten.
  return cellNumber(x - getLeft(), mCellSize, column) && cellNumber(y - getBottom(), mCellSize, row);
}

APGrid::Cell* APGrid::cellAt(float x, float y) {
  int column = 0, row = 0;
  // Null covers three cases: a grid without cells, a position with no cell number, and one outside
  // the array.
  if (mArrayWidth <= 0 || !cellIndexAt(x, y, column, row)) return nullptr;
  if (column < 0 || row < 0 || column >= mArrayWidth || row >= mArrayHeight) return nullptr;
  // Cells are stored row by row from the smallest y: in an array 5 wide, column 2 of row 3 is item
  // 2 + 3 * 5 = 17.
  return &mCells[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mArrayWidth)];
}

int APGrid::valueAt(float x, float y) const {
  const Cell* cell = cellAt(x, y);
  return cell != nullptr ? cell->value : INVALID_COMP;
}

bool APGrid::isOccupied(float x, float y) const {
  const int value = valueAt(x, y);
  return value != INVALID_COMP && value != 0;
}

bool APGrid::isSelectedAt(float x, float y) const {
  const Cell* cell = cellAt(x, y);
  // With nothing selected mSelectedComponent is itself INVALID_COMP and would equal the cells that
  // have no attach point, hence the last test.
  return cell != nullptr && cell->value == mSelectedComponent && cell->value != INVALID_COMP;
}

bool APGrid::isMaskedAt(float x, float y) const {
  const Cell* cell = cellAt(x, y);
  return cell != nullptr && cell->mask;
}

int APGrid::valueAtCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= mArrayWidth || row >= mArrayHeight) return INVALID_COMP;
  return mCells[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mArrayWidth)].value;
}

bool APGrid::isMaskedAtCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= mArrayWidth || row >= mArrayHeight) return false;
  return mCells[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mArrayWidth)].mask;
}

// --- footprints --------------------------------------------------------------

void APGrid::walk(const AttachPointSet& set, float x, float y, char facing, GridIterator& visitor) {
  // Cells outside the array are reported as well, so a visitor can tell a footprint that hangs
  // over the edge. The walk ends as soon as the visitor says it is done.
  forEachFootprintPoint(set, x, y, facing, mCellSize, [this, &visitor](float px, float py) {
    if (Cell* cell = cellAt(px, py)) {
      visitor.visitCell(cell->value, cell->mask);
    } else {
      visitor.visitOutside();
    }
    return !visitor.isDone();
  });
}

void APGrid::footprintAt(float x, float y, const PhysicalProxy& proxy, Footprint& cells) const {
  cells.clear();
  forEachFootprintPoint(proxy.getAttachPointSet(), x, y, proxy.getFacing(), mCellSize, [this, &cells](float px, float py) {
    FootprintCell cell;
    // A point beyond the array still gets its column and row here, and valueAtCell answers
    // INVALID_COMP for it. Only a point with no cell number at all is off the lattice, and then
    // the numbers must not be read.
    cell.onLattice = cellIndexAt(px, py, cell.column, cell.row);
    const int value = cell.onLattice ? valueAtCell(cell.column, cell.row) : INVALID_COMP;
    cell.state = value == 0 ? FootprintCell::State::kFree
                 : value > 0 ? FootprintCell::State::kTaken
                             : FootprintCell::State::kOff;
    cells.push_back(cell);
    // Never stops early: the list holds one entry for each cell of the footprint, whatever its
    // state.
    return true;
  });
}

APGrid::Placement APGrid::placementOf(const Footprint& cells) {
  bool off = false;
  for (const FootprintCell& cell : cells) {
    // Taken cells are the likelier thing to mend: they are named first.
    if (cell.state == FootprintCell::State::kTaken) return Placement::kCellsTaken;
    // An off cell is only remembered, since a taken one may follow: off, free, taken gives
    // kCellsTaken.
    off = off || cell.state == FootprintCell::State::kOff;
  }
  return off ? Placement::kOffTheGrid : Placement::kFits;
}

bool APGrid::validateFootprint(float x, float y, const PhysicalProxy& proxy) const {
  return placementAt(x, y, proxy) == Placement::kFits;
}

APGrid::Placement APGrid::placementAt(float x, float y, const PhysicalProxy& proxy) const {
  Footprint cells;
  footprintAt(x, y, proxy, cells);
  return placementOf(cells);
}

bool APGrid::placeComponent(float x, float y, PhysicalProxy& proxy) {
  // The whole footprint is checked before anything changes, so a refused placement leaves the grid
  // and the proxy as they were.
  if (!validateFootprint(x, y, proxy)) return false;
  // The position snaps to the cell under the point; a point with no cell
  // index (no number, far off) places nothing, and master cannot run over.
  int column = 0, row = 0;
  if (!cellIndexAt(x, y, column, row) || mMaster == INT_MAX) return false;
  // Incremented before use, so that counting from 0 gives 1 as the first ID; 0 would read as a
  // free cell.
  const int id = ++mMaster;
  GridRasterizer rasterizer(id);
  walkFootprint(x, y, proxy, rasterizer);
  proxy.setHeight(getHeight());
  const float c = mCellSize;
  // The middle of the cell under the point, the right place for an odd number of units; the even
  // case is shifted further down.
  float px = getLeft() + static_cast<float>(column) * c + c * 0.5f;
  float py = getBottom() + static_cast<float>(row) * c + c * 0.5f;
  const AttachPointSet& set = proxy.getAttachPointSet();
  const char facing = proxy.getFacing();
  int unitsX = set.getXUnits(), unitsY = set.getYUnits();
  // Turned by a quarter, the component covers its y units along x, so the odd or even question is
  // asked of the swapped counts, as in forEachFootprintPoint.
  if (facing == 'e' || facing == 'w') {
    unitsX = set.getYUnits();
    unitsY = set.getXUnits();
  } else if (facing != 'n' && facing != 's') {
    // Only calling code can get here (documents read as 'n'); the 'n'
    // units are used.
    ErrorLog::printError("APGrid::placeComponent: false: facing %d of %s is none of n, e, s, w\n",
                         static_cast<int>(facing), proxy.getClassName().c_str());
  }
  // An odd count puts the component in the middle of a cell, an even one on
  // the line between two.
  if (unitsX % 2 == 0) px += px < x ? c * 0.5f : -c * 0.5f;
  // The shift goes to the cell border nearer the point: with cells of side 1 and a middle of 2.5,
  // a y of 2.7 gives 3.0 and one of 2.3 gives 2.0. A point exactly on the middle goes down, to
  // 2.0.
  if (unitsY % 2 == 0) py += py < y ? c * 0.5f : -c * 0.5f;
  // Sums of cell sizes can leave a tiny remainder where 0 is meant.
  if (std::fabs(px) < kSnap) px = 0.0f;
  if (std::fabs(py) < kSnap) py = 0.0f;
  proxy.setPosition(px, py);
  // The map takes a copy, so height and position have to be set before this line. Later changes to
  // the caller's proxy do not reach the grid.
  mPlaced.insert_or_assign(id, proxy);
  // Has to follow the rasterizer, as it reads the ID from the cell under the point; it also clears
  // the masks.
  selectAt(x, y);
  return true;
}

void APGrid::maskFootprint(float x, float y, const PhysicalProxy& proxy) {
  // Earlier masks are not cleared here: footprints add up until clearMasks, a selection or
  // deselect.
  GridMask mask;
  walkFootprint(x, y, proxy, mask);
}

void APGrid::clearMasks() {
  for (Cell& cell : mCells) cell.mask = false;
}

bool APGrid::selectAt(float x, float y) {
  const int value = valueAt(x, y);
  // A miss on a free cell or outside the grid keeps the former selection and its masks.
  if (value <= 0) return false;
  clearMasks();
  mSelectedComponent = value;
  return true;
}

void APGrid::deselect() {
  mSelectedComponent = INVALID_COMP;
  clearMasks();
}

PhysicalProxy* APGrid::getSelectedProxy() {
  if (mSelectedComponent == INVALID_COMP) ErrorLog::suspend("APGrid", __LINE__, "selectedComponent != INVALID_COMP");
  // The pointer leads into mPlaced, so changes through it alter the placed component, and it must
  // not be used after that component is removed.
  const auto found = mPlaced.find(mSelectedComponent);
  return found != mPlaced.end() ? &found->second : nullptr;
}

bool APGrid::removeSelected() {
  if (mSelectedComponent == INVALID_COMP) return false;
  const auto found = mPlaced.find(mSelectedComponent);
  if (found == mPlaced.end()) return false;
  mPlaced.erase(found);
  bool changed = false;
  // The whole array is searched for the ID instead of walking the footprint, so the cells are
  // freed even if the proxy's position or facing changed since it was placed.
  for (Cell& cell : mCells) {
    if (cell.value != mSelectedComponent) continue;
    cell = Cell{0, false};
    changed = true;
  }
  // Only after the loop, which compares each cell with the selected ID.
  deselect();
  return changed;
}

bool APGrid::removeAt(float x, float y) {
  // Removal works on the selection, so the component under the point is selected first; where
  // there is none, the former selection stays and nothing is removed.
  return selectAt(x, y) && removeSelected();
}

bool APGrid::removeGridComponent(float x, float y, PhysicalProxy& removed) {
  if (!selectAt(x, y)) return false;
  const auto found = mPlaced.find(mSelectedComponent);
  if (found == mPlaced.end()) return false;
  // Copied before removeSelected erases the record.
  removed = found->second;
  if (removeSelected()) return true;
  ErrorLog::printError("APGrid::removeGridComponent(%f, %f): Couldn't remove component.\n", static_cast<double>(x),
                       static_cast<double>(y));
  return false;
}

// --- enumeration ---------------------------------------------------------------

PhysicalProxy* APGrid::getComponent(int n) {
  // Here n counts along mPlaced and is not a grid ID; it can mean another component after a
  // removal. The range test matters because advancing past the end is undefined.
  if (n < 0 || n >= getComponentCount()) return nullptr;
  auto it = mPlaced.begin();
  std::advance(it, n);
  return &it->second;
}

const PhysicalProxy* APGrid::getComponent(int n) const {
  // Shares the range test of the other overload; casting const away is harmless as that one
  // changes nothing.
  return const_cast<APGrid*>(this)->getComponent(n);
}

const PhysicalProxy* APGrid::getComponentAt(int gridId) const {
  // Looks up by grid ID, the value the cells hold.
  const auto found = mPlaced.find(gridId);
  return found != mPlaced.end() ? &found->second : nullptr;
}

PhysicalProxy* APGrid::findComponentByID(int id) {
  // This ID is the component's own, not the key of the map, so the records are searched one by one
  // and the first match wins.
  for (auto& placed : mPlaced) {
    if (placed.second.getID() == id) return &placed.second;
  }
  return nullptr;
}

void APGrid::printGrid() const {
  ErrorLog::printError("APGrid::printGrid: Value <masked> (%d AP sets)\n", static_cast<int>(mSets.size()));
  // Row 0 has the smallest y, so the lowest row of the grid is printed first.
  for (int row = 0; row < mArrayHeight; ++row) {
    std::string line;
    for (int column = 0; column < mArrayWidth; ++column) {
      line += ErrorLog::formatString("%-2d <%d>  ", valueAtCell(column, row), isMaskedAtCell(column, row) ? 1 : 0);
    }
    ErrorLog::printError("%s\n", line.c_str());
  }
}

// --- the document ---------------------------------------------------------------

Kintrovash::List APGrid::toDictionary() const {
  Kintrovash::List entry;
  entry.addFloat(WiringKeys::kGridWidth, mGridWidth);
  entry.addFloat(WiringKeys::kGridHeight, mGridHeight);
  entry.addInt(WiringKeys::kArrayWidth, mArrayWidth);
  entry.addInt(WiringKeys::kArrayHeight, mArrayHeight);
  entry.addNamedVector(Kintrovash::NamedVectorOf<math::Point>{WiringKeys::kCenter, &mCenter});
  entry.addInt(WiringKeys::kMaster, mMaster);
  Kintrovash::List cells;
  // Written without positions: readCells relies on this order and on the stored array size. Masks
  // and the selection are not stored.
  for (const Cell& cell : mCells) cells.addInt(WiringKeys::kCell, cell.value);
  entry.addList(WiringKeys::kGrid, cells);
  Kintrovash::List components;
  for (const auto& placed : mPlaced) {
    Kintrovash::List component = placed.second.toDictionary();
    // The grid ID is the key in mPlaced, not part of the proxy's own record, so it is added here;
    // it ties the component to its cells on reading.
    component.addInt(WiringKeys::kCompID, placed.first);
    components.addList(WiringKeys::kComp, component);
  }
  entry.addList(WiringKeys::kCompList, components);
  Kintrovash::List sets;
  for (const AttachPointSet& set : mSets) sets.addList(WiringKeys::kAp, set.toDictionary());
  entry.addList(WiringKeys::kApList, sets);
  return entry;
}

std::string APGrid::refusalOf(const Kintrovash::List& entry) {
  const KintPointList points(entry);
  int columns = 0, rows = 0;
  points.getInt(WiringKeys::kArrayWidth, columns);
  points.getInt(WiringKeys::kArrayHeight, rows);
  // readCells allocates columns times rows cells from these numbers. A negative one would turn
  // into a huge size there, and the upper limit bounds the memory a document can ask for.
  if (columns < 0 || columns > AttachPointSet::kMaxUnits || rows < 0 || rows > AttachPointSet::kMaxUnits) {
    return ErrorLog::formatString("array of %d x %d cells", columns, rows);
  }
  float width = 0.0f, height = 0.0f;
  math::Point center;
  points.getFloat(WiringKeys::kGridWidth, width);
  points.getFloat(WiringKeys::kGridHeight, height);
  points.getVector(WiringKeys::kCenter, center);
  if (!std::isfinite(width) || !std::isfinite(height) || !isFinite(center)) return "size or centre not a number";
  Kintrovash::List sets;
  points.getList(WiringKeys::kApList, sets);
  int index = 0;
  for (auto it = sets.beginLists(); it != sets.endLists(); it.next(), ++index) {
    // A trial object is built from each stored set only to check it; the constructor builds its
    // own later.
    const std::string reason = AttachPointSet(it.getList()).checkStored();
    if (!reason.empty()) return ErrorLog::formatString("attach-point set %d: %s", index, reason.c_str());
  }
  return std::string();
}

APGrid::APGrid(const Kintrovash::List& entry, Obsolete& obsolete) : APGrid() {
  // Checked before any member is read, so a refused document gives the same empty grid as the
  // default constructor.
  if (!refusalOf(entry).empty()) return;
  const KintPointList points(entry);
  points.getFloat(WiringKeys::kGridWidth, mGridWidth);
  points.getFloat(WiringKeys::kGridHeight, mGridHeight);
  points.getInt(WiringKeys::kArrayWidth, mArrayWidth);
  points.getInt(WiringKeys::kArrayHeight, mArrayHeight);
  points.getInt(WiringKeys::kMaster, mMaster);
  points.getVector(WiringKeys::kCenter, mCenter);
  // Needs the array size read just above, and has to come before the checks at the end, which
  // compare components with cells.
  readCells(points);

  Kintrovash::List components;
  points.getList(WiringKeys::kCompList, components);
  int largest = 0;
  for (auto it = components.beginLists(); it != components.endLists(); it.next()) {
    const Kintrovash::List stored = it.getList();
    int gridId = 0;
    stored.getInt(WiringKeys::kCompID, gridId);
    // Counted before the proxy is built, so the ID of a component that cannot be built is not
    // handed out again either.
    largest = std::max(largest, gridId);
    try {
      PhysicalProxy proxy(stored, obsolete);
      mPlaced.insert_or_assign(gridId, proxy);
    } catch (const InvalidComponent&) {
      // The record has noted the vanished class; its cells become free below.
    }
  }
  // A smaller master would hand out a placed component's ID again.
  mMaster = std::max(mMaster, largest);

  Kintrovash::List sets;
  points.getList(WiringKeys::kApList, sets);
  for (auto it = sets.beginLists(); it != sets.endLists(); it.next()) mSets.emplace_back(it.getList());

  // A component whose own cell is not under its position, or whose grid ID
  // is that of a free cell (a damaged file), could not be picked up where
  // it is shown: it is dropped.
  for (auto it = mPlaced.begin(); it != mPlaced.end();) {
    // A component with an even number of units lies on a border between cells, where floor picks
    // the upper one: with the left edge at 0 and cells of side 1, x = 3.0 gives column 3.
    const Cell* under = cellAt(it->second.getX(), it->second.getY());
    if (it->first > 0 && under != nullptr && under->value == it->first) {
      ++it;
      continue;
    }
    ErrorLog::printError("APGrid::APGrid(): component %s does not lie on its own cells, dropped\n",
                         it->second.getName().c_str());
    // The name has to be read before the erase, which ends the record.
    WiringState::noteDropped("component " + it->second.getName());
    // Erase returns the following element, so this path does not advance the iterator itself.
    it = mPlaced.erase(it);
  }
  // A cell held by no placed component (its class vanished, or the file is
  // damaged) could never be freed: it becomes a free attach point.
  for (Cell& cell : mCells) {
    // Runs after the loop above so that it also frees the cells of components just dropped: if
    // component 4 went, each cell still holding 4 becomes 0.
    if (cell.value != INVALID_COMP && cell.value != 0 && mPlaced.count(cell.value) == 0) cell.value = 0;
  }
}

void APGrid::readCells(const Kintrovash::List& entry) {
  // Sized from the array, not from the list: a short list leaves the remaining cells at their
  // default, and surplus numbers are ignored.
  mCells.assign(static_cast<size_t>(mArrayWidth) * static_cast<size_t>(mArrayHeight), Cell());
  Kintrovash::List cells;
  entry.getList(WiringKeys::kGrid, cells);
  size_t next = 0;
  for (auto it = cells.beginInts(); it != cells.endInts() && next < mCells.size(); it.next()) {
    mCells[next++].value = it.getInt();
  }
}
