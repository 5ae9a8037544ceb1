#include "wiring/APGridList.h"

#include "util/ErrorLog.h"

APGrid* APGridList::getGrid(int index) {
  if (index < 0 || index >= size()) return nullptr;
  return &mGrids[static_cast<size_t>(index)];
}

void APGridList::addAttachPointSet(const AttachPointSet& set) {
  for (APGrid& grid : mGrids) {
    if (grid.getHeight() == set.getHeight()) {
      grid.addAttachPointSet(set);
      return;
    }
  }
  APGrid grid;
  grid.addAttachPointSet(set);
  mGrids.push_back(grid);
}

const AttachPointSet* APGridList::getFirstAttachPointSet() const {
  if (mGrids.empty()) {
    ErrorLog::suspend("APGridList", __LINE__, "apGridList.size() > 0");
    return nullptr;
  }
  const std::vector<AttachPointSet>& sets = mGrids.front().getAttachPointSets();
  return sets.empty() ? nullptr : &sets.front();
}

APGrid* APGridList::gridAt(float x, float y) {
  for (APGrid& grid : mGrids) {
    if (grid.valueAt(x, y) != APGrid::kInvalidComp) return &grid;
  }
  return nullptr;
}

bool APGridList::placeComponent(float x, float y, PhysicalProxy& proxy) {
  APGrid* grid = gridAt(x, y);
  return grid != nullptr && grid->placeComponent(x, y, proxy);
}

int APGridList::getComponentCount() const {
  int count = 0;
  for (const APGrid& grid : mGrids) count += grid.getComponentCount();
  return count;
}
