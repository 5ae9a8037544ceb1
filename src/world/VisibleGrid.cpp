#include "world/VisibleGrid.h"

#include "util/Box.h"
#include "world/CollisionArea.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

#include <algorithm>
#include <cmath>

namespace {

// Footprints are widened by this much, far more than the outline tests'
// rounding, so that touching boxes are never binned apart.
constexpr float kMargin = 0.25f;
// The grid's cells along its longer side, and the fewest visibles worth a
// grid of more than one cell.
constexpr int kCellsAcross = 32;
constexpr float kSmallestCell = 1.0f;

// Gathers the listed IDs and the collidable visibles' footprints.
class Binner : public UnaryObjectFunctor<Visible> {
public:
  Binner(std::vector<ObjectID>& listed, std::vector<VisibleGrid::Footprint>& footprints, std::vector<ObjectID>& ids)
      : mListed(listed), mFootprints(footprints), mIDs(ids) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* visible) override {
    mListed.push_back(id);
    if (!visible->isCollidable()) return;
    bool any = false;
    VisibleGrid::Footprint all{};
    for (const CollisionPrimitive2D* primitive : visible->getCollisionArea().primitives()) {
      if (!primitive->isEnabled()) continue;
      const VisibleGrid::Footprint one = VisibleGrid::footprintOf(primitive->getBox());
      if (!any) {
        all = one;
        any = true;
      } else {
        all.minX = std::min(all.minX, one.minX);
        all.minY = std::min(all.minY, one.minY);
        all.maxX = std::max(all.maxX, one.maxX);
        all.maxY = std::max(all.maxY, one.maxY);
      }
    }
    if (!any) return;  // nothing of it can be hit
    mFootprints.push_back(all);
    mIDs.push_back(id);
  }

private:
  std::vector<ObjectID>& mListed;
  std::vector<VisibleGrid::Footprint>& mFootprints;
  std::vector<ObjectID>& mIDs;
};

bool finite(const VisibleGrid::Footprint& f) {
  return std::isfinite(f.minX) && std::isfinite(f.minY) && std::isfinite(f.maxX) && std::isfinite(f.maxY);
}

}  // namespace

VisibleGrid::Footprint VisibleGrid::footprintOf(const math::Box& box) {
  // The box's reach along x and y from its centre: what its corners reach.
  float reachX = 0.0f;
  float reachY = 0.0f;
  for (int a = 0; a < 3; ++a) {
    reachX += std::fabs(box.axis[a].x * box.halfExtent[a]);
    reachY += std::fabs(box.axis[a].y * box.halfExtent[a]);
  }
  reachX += kMargin;
  reachY += kMargin;
  return {box.center.x - reachX, box.center.y - reachY, box.center.x + reachX, box.center.y + reachY};
}

bool VisibleGrid::needsBuilding() const { return mStale || mListChanges != ObjectPool::visibles().changes; }

void VisibleGrid::refresh() {
  if (needsBuilding()) build();
}

void VisibleGrid::build() {
  mListed.clear();
  std::vector<Footprint> footprints;
  std::vector<ObjectID> ids;
  footprints.reserve(mEntries.size());
  ids.reserve(mEntries.size());
  Binner binner(mListed, footprints, ids);
  ObjectPool::forEachVisible(binner);
  mListChanges = ObjectPool::visibles().changes;
  mStale = false;

  mEntries.clear();
  for (size_t i = 0; i < ids.size(); ++i) mEntries.push_back({ids[i], footprints[i]});
  mSeen.assign(mEntries.size(), 0);
  mQuery = 0;
  for (std::vector<uint32_t>& cell : mCells) cell.clear();
  mEverywhere.clear();
  mColumns = mRows = 0;
  // Over the ground the footprints cover; anything outside (a later
  // query) falls into the border cells. A footprint that is not a number
  // is met by every query.
  Footprint extent{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (uint32_t e = 0; e < mEntries.size(); ++e) {
    const Entry& entry = mEntries[e];
    if (!finite(entry.footprint)) {
      mEverywhere.push_back(e);
      continue;
    }
    extent.minX = std::min(extent.minX, entry.footprint.minX);
    extent.minY = std::min(extent.minY, entry.footprint.minY);
    extent.maxX = std::max(extent.maxX, entry.footprint.maxX);
    extent.maxY = std::max(extent.maxY, entry.footprint.maxY);
  }
  if (extent.minX > extent.maxX) return;  // nothing finite
  const float width = extent.maxX - extent.minX;
  const float height = extent.maxY - extent.minY;
  mCellSize = std::max(std::max(width, height) / kCellsAcross, kSmallestCell);
  mOriginX = extent.minX;
  mOriginY = extent.minY;
  mColumns = std::min(kCellsAcross, static_cast<int>(width / mCellSize) + 1);
  mRows = std::min(kCellsAcross, static_cast<int>(height / mCellSize) + 1);
  if (mCells.size() < static_cast<size_t>(mColumns * mRows)) mCells.resize(static_cast<size_t>(mColumns * mRows));
  for (uint32_t e = 0; e < mEntries.size(); ++e) {
    const Footprint& f = mEntries[e].footprint;
    if (!finite(f)) continue;
    for (int r = row(f.minY); r <= row(f.maxY); ++r) {
      for (int c = column(f.minX); c <= column(f.maxX); ++c) mCells[static_cast<size_t>(r * mColumns + c)].push_back(e);
    }
  }
}

int VisibleGrid::column(float x) const {
  const float at = std::floor((x - mOriginX) / mCellSize);
  if (!(at > 0.0f)) return 0;  // below the grid, or not a number
  return std::min(static_cast<int>(std::min(at, static_cast<float>(mColumns - 1))), mColumns - 1);
}

int VisibleGrid::row(float y) const {
  const float at = std::floor((y - mOriginY) / mCellSize);
  if (!(at > 0.0f)) return 0;
  return std::min(static_cast<int>(std::min(at, static_cast<float>(mRows - 1))), mRows - 1);
}

void VisibleGrid::query(const Footprint& footprint, std::vector<ObjectID>& out) {
  out.clear();
  if (mEntries.empty()) return;
  if (++mQuery == 0) {  // the stamps wrapped: start them over
    std::fill(mSeen.begin(), mSeen.end(), 0);
    mQuery = 1;
  }
  if (!finite(footprint)) {
    // A box that is not a number: every visible, as without the grid.
    for (const Entry& entry : mEntries) out.push_back(entry.id);
    return;
  }
  for (uint32_t e : mEverywhere) {
    mSeen[e] = mQuery;
    out.push_back(mEntries[e].id);
  }
  const int r0 = row(footprint.minY), r1 = row(footprint.maxY);
  const int c0 = column(footprint.minX), c1 = column(footprint.maxX);
  for (int r = r0; r <= r1 && mColumns > 0; ++r) {
    for (int c = c0; c <= c1; ++c) {
      for (uint32_t e : mCells[static_cast<size_t>(r * mColumns + c)]) {
        if (mSeen[e] == mQuery) continue;
        mSeen[e] = mQuery;
        const Footprint& f = mEntries[e].footprint;
        if (f.maxX < footprint.minX || f.minX > footprint.maxX || f.maxY < footprint.minY || f.minY > footprint.maxY)
          continue;
        out.push_back(mEntries[e].id);
      }
    }
  }
  std::sort(out.begin(), out.end());
}
