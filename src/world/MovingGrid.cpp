#include "world/MovingGrid.h"

#include "util/Position.h"
#include "world/Arena.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The grid's cells along its longer side, and the smallest cell.
constexpr int kCellsAcross = 32;
constexpr double kSmallestCell = 2.0;
// The square of a sweep is widened by this share of its reach and by a
// whole cell on each side, so that no rounding of the distance test or of
// the binning can leave out a mover the test would find.
constexpr float kReachMargin = 1.0e-3f;

bool samePlace(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Lister : public UnaryObjectFunctor<Moving> {
public:
  explicit Lister(std::vector<ObjectID>& listed) : mListed(listed) {}
  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    mListed.push_back(id);
    UnaryObjectFunctor<Moving>::operator()(id, object);
  }
  void operator()(ObjectID id, Moving* mover) override { movers.push_back({id, mover}); }
  struct Found {
    ObjectID id;
    Moving* mover;
  };
  std::vector<Found> movers;

private:
  std::vector<ObjectID>& mListed;
};

// The ground the arena's room outlines span; false without an arena or
// rooms of finite size.
bool roomsExtent(double& minX, double& minY, double& maxX, double& maxY) {
  const World* world = World::findInstance();
  const Arena* arena = world != nullptr ? world->getArena() : nullptr;
  if (arena == nullptr) return false;
  bool any = false;
  for (const SegmentList& outline : arena->getRoomBoundaries()) {
    for (size_t i = 0; i < outline.size(); ++i) {
      const LineSegment& segment = outline[i];
      for (const double x : {double(segment.getX0()), double(segment.getX0()) + segment.getDX()}) {
        for (const double y : {double(segment.getY0()), double(segment.getY0()) + segment.getDY()}) {
          if (!std::isfinite(x) || !std::isfinite(y)) continue;
          if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
          }
          minX = std::min(minX, x);
          minY = std::min(minY, y);
          maxX = std::max(maxX, x);
          maxY = std::max(maxY, y);
        }
      }
    }
  }
  return any;
}

}  // namespace

// The arrays stay as they are for a walk in progress; the next sweep makes
// the grid afresh.
void MovingGrid::clear() { mMade = false; }

bool MovingGrid::moved() const {
  for (const Entry& entry : mEntries) {
    const math::Point& point = entry.position->point();
    if (!samePlace(point.x, entry.x) || !samePlace(point.y, entry.y)) return true;
  }
  return false;
}

void MovingGrid::refresh() {
  if (mMade && mListChanges == ObjectPool::movings().changes) {
    if (!moved()) return;
  } else {
    mListed.clear();
    Lister lister(mListed);
    ObjectPool::forEachMoving(lister);
    mEntries.clear();
    for (const Lister::Found& found : lister.movers) {
      mEntries.push_back(Entry{found.id, found.mover, &found.mover->getPositionRef(), 0.0f, 0.0f});
    }
    mListChanges = ObjectPool::movings().changes;
    mMade = true;
  }
  build();
}

int MovingGrid::cellOf(double value, double origin, int count) const {
  const double cell = std::floor((value - origin) / mCellSize);
  if (!(cell > 0.0)) return 0;
  if (cell >= count - 1) return count - 1;
  return static_cast<int>(cell);
}

void MovingGrid::build() {
  ++mBuilds;
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  bool any = false;
  for (Entry& entry : mEntries) {
    const math::Point& point = entry.position->point();
    entry.x = point.x;
    entry.y = point.y;
    if (!std::isfinite(entry.x) || !std::isfinite(entry.y)) continue;
    if (!any) {
      minX = maxX = entry.x;
      minY = maxY = entry.y;
      any = true;
    }
    minX = std::min(minX, double(entry.x));
    minY = std::min(minY, double(entry.y));
    maxX = std::max(maxX, double(entry.x));
    maxY = std::max(maxY, double(entry.y));
  }
  // Over the arena's rooms: movers beyond them (a rocket flown far off)
  // share the border cells rather than stretch the grid.
  double roomsMinX = 0.0, roomsMinY = 0.0, roomsMaxX = 0.0, roomsMaxY = 0.0;
  if (any && roomsExtent(roomsMinX, roomsMinY, roomsMaxX, roomsMaxY)) {
    minX = std::max(minX, roomsMinX);
    minY = std::max(minY, roomsMinY);
    maxX = std::min(maxX, roomsMaxX);
    maxY = std::min(maxY, roomsMaxY);
    if (minX > maxX) minX = maxX = std::clamp(minX, roomsMinX, roomsMaxX);
    if (minY > maxY) minY = maxY = std::clamp(minY, roomsMinY, roomsMaxY);
  }
  mOriginX = minX;
  mOriginY = minY;
  mCellSize = std::max(kSmallestCell, std::max(maxX - minX, maxY - minY) / kCellsAcross);
  mColumns = any ? std::min(kCellsAcross, static_cast<int>((maxX - minX) / mCellSize) + 1) : 0;
  mRows = any ? std::min(kCellsAcross, static_cast<int>((maxY - minY) / mCellSize) + 1) : 0;
  // Counting sort of the entries by cell, each cell's entries ascending.
  const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
  mCellStart.assign(cells + 1, 0);
  std::vector<int>& cellOfEntry = mCellOfEntry;
  cellOfEntry.assign(mEntries.size(), -1);
  for (size_t i = 0; i < mEntries.size(); ++i) {
    const Entry& entry = mEntries[i];
    // A point that is not a finite number is never within a finite reach.
    if (!std::isfinite(entry.x) || !std::isfinite(entry.y)) continue;
    const int cell = cellOf(entry.y, mOriginY, mRows) * mColumns + cellOf(entry.x, mOriginX, mColumns);
    cellOfEntry[i] = cell;
    ++mCellStart[static_cast<size_t>(cell) + 1];
  }
  for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
  mCellEntries.assign(mCellStart.empty() ? 0 : mCellStart.back(), 0);
  std::vector<uint32_t>& next = mNext;
  next.assign(mCellStart.begin(), mCellStart.end());
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (cellOfEntry[i] >= 0) mCellEntries[next[static_cast<size_t>(cellOfEntry[i])]++] = static_cast<uint32_t>(i);
  }
}

bool MovingGrid::gather(float x, float y, float reach) {
  mPicked.clear();
  if (mColumns == 0) return true;
  const double widened = double(reach) * (1.0 + kReachMargin);
  const int firstColumn = std::max(0, cellOf(x - widened, mOriginX, mColumns) - 1);
  const int lastColumn = std::min(mColumns - 1, cellOf(x + widened, mOriginX, mColumns) + 1);
  const int firstRow = std::max(0, cellOf(y - widened, mOriginY, mRows) - 1);
  const int lastRow = std::min(mRows - 1, cellOf(y + widened, mOriginY, mRows) + 1);
  if (firstColumn == 0 && firstRow == 0 && lastColumn == mColumns - 1 && lastRow == mRows - 1) return false;
  for (int row = firstRow; row <= lastRow; ++row) {
    const size_t from = mCellStart[static_cast<size_t>(row * mColumns + firstColumn)];
    const size_t to = mCellStart[static_cast<size_t>(row * mColumns + lastColumn) + 1];
    mPicked.insert(mPicked.end(), mCellEntries.begin() + static_cast<long>(from),
                   mCellEntries.begin() + static_cast<long>(to));
  }
  std::sort(mPicked.begin(), mPicked.end());
  return true;
}

void MovingGrid::query(float x, float y, float reach, std::vector<ObjectID>& out) {
  out.clear();
  refresh();
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) {
    for (const Entry& entry : mEntries) out.push_back(entry.id);
    return;
  }
  if (!gather(x, y, std::fabs(reach))) {
    for (const Entry& entry : mEntries) out.push_back(entry.id);
    return;
  }
  for (uint32_t index : mPicked) out.push_back(mEntries[index].id);
}

void MovingGrid::walkNear(float x, float y, float reach, UnaryObjectFunctor<Moving>& functor,
                          const std::function<bool()>& disturbed) {
  // A sweep set off by a visit leaves the grid as the outer walk holds it.
  if (mDepth > 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) {
    ObjectPool::forEachMoving(functor);
    return;
  }
  refresh();
  ++mDepth;
  const bool picked = gather(x, y, std::fabs(reach));
  const size_t count = picked ? mPicked.size() : mEntries.size();
  size_t visited = 0;
  bool quiet = true;
  for (; visited < count && quiet; ++visited) {
    const Entry& entry = mEntries[picked ? mPicked[visited] : visited];
    functor(entry.id, entry.mover);
    quiet = !disturbed();
  }
  --mDepth;
  if (quiet || visited == 0) return;
  // The rest as the pool's walk goes on: every mover listed after the last
  // one visited, looked up at its turn.
  const ObjectID last = mEntries[picked ? mPicked[visited - 1] : visited - 1].id;
  std::vector<ObjectID> rest(std::upper_bound(mListed.begin(), mListed.end(), last), mListed.end());
  for (ObjectID id : rest) {
    AbstractWorldObject* object = ObjectPool::master().find(id);
    if (object != nullptr) functor(id, object);
  }
}
