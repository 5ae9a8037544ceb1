/*
 * Keeps a model's attach-point grids in one vector and routes requests to them. Requests by
 * position start from gridAt, which picks one grid, and that grid does the work on its own cells
 * and proxies; requests about the selection, masks or component IDs loop over the grids instead.
 * Pointers handed out lead into the vector's elements, so they may dangle once a grid is added or
 * the list is cleared.
 */
#include "wiring/APGridList.h"

#include "util/ErrorLog.h"
#include "wiring/WiringKeys.h"
#include "wiring/WiringState.h"

#include <string>

APGrid* APGridList::getGrid(int index) {
  if (index < 0 || index >= size()) return nullptr;
  return &mGrids[static_cast<size_t>(index)];
}

const APGrid* APGridList::getGrid(int index) const {
  return const_cast<APGridList*>(this)->getGrid(index);
}

const AttachPointSet* APGridList::getFirstAttachPointSet() const {
  if (mGrids.empty()) {
    ErrorLog::suspend("APGridList", __LINE__, "apGridList.size() > 0");
    return nullptr;
  }
  const std::vector<AttachPointSet>& sets = mGrids.front().getAttachPointSets();
  return sets.empty() ? nullptr : &sets.front();
}

void APGridList::addAttachPointSet(const AttachPointSet& set) {
  // An existing grid is rebuilt by the call below and loses its placements, so sets have to be
  // added before components are placed.
  if (APGrid* grid = findGridByHeight(set.getHeight())) {
    grid->addAttachPointSet(set);
    return;
  }
  APGrid grid;
  grid.addAttachPointSet(set);
  mGrids.push_back(grid);
}

void APGridList::clearGrids() {
  for (APGrid& grid : mGrids) grid.clear();
}

void APGridList::deselectAll() {
  for (APGrid& grid : mGrids) grid.deselect();
}

void APGridList::clearMasks() {
  for (APGrid& grid : mGrids) grid.clearMasks();
}

APGrid* APGridList::findGridByHeight(float height) {
  for (APGrid& grid : mGrids) {
    // No tolerance is applied: a set at height 0.3001 does not join a grid at 0.3 but gets one of
    // its own.
    if (grid.getHeight() == height) return &grid;
  }
  return nullptr;
}

APGrid* APGridList::gridAt(float x, float y) {
  for (APGrid& grid : mGrids) {
    // Free cells (0) and covered ones (a component ID) both match. Where grids of different
    // heights overlap in x and y, the earlier one in the list answers, even if its cell is covered
    // and the later one's is free.
    if (grid.valueAt(x, y) != APGrid::INVALID_COMP) return &grid;
  }
  return nullptr;
}

const APGrid* APGridList::gridAt(float x, float y) const {
  return const_cast<APGridList*>(this)->gridAt(x, y);
}

APGrid::Placement APGridList::Footprint::placement() const {
  return anchored ? APGrid::placementOf(cells) : APGrid::Placement::kOffTheGrid;
}

void APGridList::footprintAt(float x, float y, const PhysicalProxy& proxy, Footprint& footprint) const {
  // A non-null answer here means that an attach point lies under the point. The search below only
  // finds a lattice for showing a footprint that cannot be placed.
  footprint.grid = gridAt(x, y);
  footprint.anchored = footprint.grid != nullptr;
  footprint.cells.clear();
  if (!footprint.anchored) {
    for (const APGrid& grid : mGrids) {
      int column = 0, row = 0;
      if (!grid.cellIndexAt(x, y, column, row)) continue;
      // cellIndexAt also gives indexes outside the cell array, so the range is tested here. With
      // an array 10 wide, columns 0 to 9 pass and -1 or 10 moves on to the next grid.
      if (column < 0 || row < 0 || column >= grid.getArrayWidth() || row >= grid.getArrayHeight()) continue;
      footprint.grid = &grid;
      break;
    }
    if (footprint.grid == nullptr && !mGrids.empty()) footprint.grid = &mGrids.front();
  }
  if (footprint.grid == nullptr) return;
  footprint.grid->footprintAt(x, y, proxy, footprint.cells);
  if (footprint.anchored) return;
  // Parts of the footprint may lie over free cells of the borrowed grid. They are overwritten so
  // that code reading the cells one by one agrees with placement(), which reports kOffTheGrid when
  // nothing is anchored.
  for (APGrid::FootprintCell& cell : footprint.cells) cell.state = APGrid::FootprintCell::State::kOff;
}

bool APGridList::canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const {
  Footprint footprint;
  footprintAt(x, y, proxy, footprint);
  return footprint.fits();
}

APGrid::Placement APGridList::placementAt(float x, float y, const PhysicalProxy& proxy) const {
  Footprint footprint;
  footprintAt(x, y, proxy, footprint);
  return footprint.placement();
}

bool APGridList::placeComponent(float x, float y, PhysicalProxy& proxy) {
  APGrid* grid = gridAt(x, y);
  return grid != nullptr && grid->placeComponent(x, y, proxy);
}

bool APGridList::isOccupied(float x, float y) const {
  const APGrid* grid = gridAt(x, y);
  return grid != nullptr && grid->isOccupied(x, y);
}

bool APGridList::selectAt(float x, float y) {
  APGrid* grid = gridAt(x, y);
  // Tested before deselectAll, so that a miss leaves the present selection as it was.
  if (grid == nullptr || !grid->isOccupied(x, y)) return false;
  deselectAll();
  const bool selected = grid->selectAt(x, y);
  if (!selected) ErrorLog::suspend("APGridList", __LINE__, "selected");
  return selected;
}

bool APGridList::removeSelected() {
  for (APGrid& grid : mGrids) {
    if (grid.removeSelected()) return true;
  }
  return false;
}

bool APGridList::removeAt(float x, float y) {
  APGrid* grid = gridAt(x, y);
  return grid != nullptr && grid->removeAt(x, y);
}

void APGridList::maskFootprint(float x, float y, const PhysicalProxy& proxy) {
  // The masks of all grids go first, since the previous footprint may have been in another grid;
  // off every attach point, nothing stays masked.
  clearMasks();
  if (APGrid* grid = gridAt(x, y)) grid->maskFootprint(x, y, proxy);
}

bool APGridList::removeGridComponent(float x, float y, PhysicalProxy& removed) {
  APGrid* grid = gridAt(x, y);
  return grid != nullptr && grid->removeGridComponent(x, y, removed);
}

PhysicalProxy* APGridList::getSelectedProxy() {
  for (APGrid& grid : mGrids) {
    if (grid.hasSelection()) return grid.getSelectedProxy();
  }
  return nullptr;
}

int APGridList::getComponentCount() const {
  int count = 0;
  for (const APGrid& grid : mGrids) count += grid.getComponentCount();
  return count;
}

PhysicalProxy* APGridList::getComponent(int index) {
  if (index < 0) {
    ErrorLog::suspend("APGridList", __LINE__, "index >= 0");
    return nullptr;
  }
  for (APGrid& grid : mGrids) {
    if (index < grid.getComponentCount()) return grid.getComponent(index);
    // Makes the index relative to the next grid. With grids of 2 and 3 components, index 3 fails 3
    // < 2, becomes 1 and gives the second component of the second grid; index 5 runs past both and
    // gives null.
    index -= grid.getComponentCount();
  }
  return nullptr;
}

PhysicalProxy* APGridList::findComponentByID(int id) {
  for (APGrid& grid : mGrids) {
    if (PhysicalProxy* found = grid.findComponentByID(id)) return found;
  }
  return nullptr;
}

void APGridList::printGrids() const {
  for (const APGrid& grid : mGrids) grid.printGrid();
}

Kintrovash::List APGridList::toDictionary() const {
  Kintrovash::List entry;
  for (const APGrid& grid : mGrids) entry.addList(WiringKeys::kApGrid, grid.toDictionary());
  return entry;
}

void APGridList::fromDictionary(const Kintrovash::List& entry, Obsolete& obsolete) {
  int index = 0;
  // The index counts refused entries too, so it names the position in the document and not in
  // mGrids. A refused third entry is logged as 2 and noted as "grid 3".
  for (auto it = entry.beginLists(); it != entry.endLists(); it.next(), ++index) {
    const Kintrovash::List stored = it.getList();
    // Asked before construction, because the APGrid constructor turns a refused entry into an
    // empty grid, which would then join the list.
    const std::string refusal = APGrid::refusalOf(stored);
    if (!refusal.empty()) {
      ErrorLog::printError("CORRUPTED ASSET?: APGrid: grid entry %d refused (%s)\n", index, refusal.c_str());
      WiringState::noteDropped("grid " + std::to_string(index + 1));
      continue;
    }
    mGrids.emplace_back(stored, obsolete);
  }
}
