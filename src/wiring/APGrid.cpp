#include "wiring/APGrid.h"

#include "util/ErrorLog.h"

#include <algorithm>
#include <cmath>

APGrid::APGrid(const std::vector<AttachPointSet>& sets) : mSets(sets) {
  if (mSets.empty()) return;
  computeLayout();
  initCells();
}

void APGrid::addAttachPointSet(const AttachPointSet& set) {
  std::vector<AttachPointSet> sets = mSets;
  sets.push_back(set);
  *this = APGrid(sets);
}

void APGrid::computeLayout() {
  float minX = 10000.0f, minY = 10000.0f, maxX = -10000.0f, maxY = -10000.0f;
  for (const AttachPointSet& set : mSets) {
    const math::Point& c = set.getCenter();
    const float hx = set.getXWidth() * 0.5f, hy = set.getYWidth() * 0.5f;
    minX = std::fmin(minX, c.x - hx);
    maxX = std::fmax(maxX, c.x + hx);
    minY = std::fmin(minY, c.y - hy);
    maxY = std::fmax(maxY, c.y + hy);
  }
  mCenter = math::Point((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, mSets.front().getHeight());
  const float cell = AttachPointSet::gridCellSize();
  mArrayWidth = static_cast<int>((maxX - minX) / cell + 0.5f);
  mArrayHeight = static_cast<int>((maxY - minY) / cell + 0.5f);
  mGridWidth = static_cast<float>(mArrayWidth) * cell;
  mGridHeight = static_cast<float>(mArrayHeight) * cell;
  mCells.assign(static_cast<size_t>(std::max(0, mArrayWidth * mArrayHeight)), kInvalidComp);
}

void APGrid::initCells() {
  for (const AttachPointSet& set : mSets) {
    walkFootprint(set, 0.0f, 0.0f, 'n', [](const int* cell) {
      if (cell != nullptr) *const_cast<int*>(cell) = 0;
      return true;
    });
  }
}

int* APGrid::cellAt(float x, float y) {
  if (mArrayWidth <= 0 || mArrayHeight <= 0) return nullptr;
  const float cell = AttachPointSet::gridCellSize();
  const float column = std::floor((x - left()) / cell);
  const float row = std::floor((y - bottom()) / cell);
  if (!(column >= 0.0f && row >= 0.0f && column < mArrayWidth && row < mArrayHeight)) return nullptr;
  return &mCells[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mArrayWidth)];
}

int APGrid::valueAt(float x, float y) const {
  const int* cell = cellAt(x, y);
  return cell != nullptr ? *cell : kInvalidComp;
}

template <class Visit>
void APGrid::walkFootprint(const AttachPointSet& set, float x, float y, char facing, Visit visit) const {
  const float c = AttachPointSet::gridCellSize(), h = c * 0.5f;
  const bool turned = facing == 'e' || facing == 'w';
  const float w = turned ? set.getYWidth() : set.getXWidth();
  const float d = turned ? set.getXWidth() : set.getYWidth();
  const int nx = turned ? set.getYUnits() : set.getXUnits();
  const int ny = turned ? set.getXUnits() : set.getYUnits();
  const float ox = set.getCenter().x - w * 0.5f + x;
  const float oy = set.getCenter().y + d * 0.5f + y;
  for (int r = 0; r < ny; ++r) {
    for (int k = 0; k < nx; ++k) {
      if (!visit(cellAt(ox + static_cast<float>(k) * c + h, oy - static_cast<float>(r) * c - h))) return;
    }
  }
}

bool APGrid::validateFootprint(float x, float y, const PhysicalProxy& proxy) const {
  bool ok = true;
  walkFootprint(proxy.getAttachPointSet(), x, y, proxy.getFacing(), [&ok](const int* cell) {
    if (cell == nullptr || *cell != 0) ok = false;
    return ok;
  });
  return ok;
}

bool APGrid::placeComponent(float x, float y, PhysicalProxy& proxy) {
  if (!validateFootprint(x, y, proxy)) return false;
  const int id = ++mMaster;
  walkFootprint(proxy.getAttachPointSet(), x, y, proxy.getFacing(), [id](const int* cell) {
    if (cell != nullptr && *cell == 0) *const_cast<int*>(cell) = id;
    return true;
  });
  proxy.setHeight(getHeight());
  const float c = AttachPointSet::gridCellSize();
  float px = left() + std::floor((x - left()) / c) * c + c * 0.5f;
  float py = bottom() + std::floor((y - bottom()) / c) * c + c * 0.5f;
  const AttachPointSet& set = proxy.getAttachPointSet();
  const char facing = proxy.getFacing();
  int unitsX = set.getXUnits(), unitsY = set.getYUnits();
  if (facing == 'e' || facing == 'w') {
    unitsX = set.getYUnits();
    unitsY = set.getXUnits();
  } else if (facing != 'n' && facing != 's') {
    ErrorLog::suspend("APGrid", __LINE__, "false");
  }
  if (unitsX % 2 == 0) px += px < x ? c * 0.5f : -c * 0.5f;
  if (unitsY % 2 == 0) py += py < y ? c * 0.5f : -c * 0.5f;
  if (std::fabs(px) < 0.0001f) px = 0.0f;
  if (std::fabs(py) < 0.0001f) py = 0.0f;
  proxy.setPosition(px, py);
  mPlaced[id] = proxy;
  return true;
}
