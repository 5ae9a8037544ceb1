#ifndef QV_WIRING_APGRID_H
#define QV_WIRING_APGRID_H

#include "util/Point.h"
#include "wiring/AttachPointSet.h"
#include "wiring/PhysicalProxy.h"

#include <map>
#include <vector>

// Least form of one flat grid of attach points at one height: square cells
// of gridCellSize covering the grid's attach-point sets. A cell is no attach
// point (-1), a free one (0) or covered by the placed component of that grid
// ID. The grid keeps copies of the proxies placed on it.
class APGrid {
public:
  static constexpr int kInvalidComp = -1;

  APGrid() = default;
  explicit APGrid(const std::vector<AttachPointSet>& sets);
  virtual ~APGrid() = default;
  APGrid(const APGrid&) = default;
  APGrid& operator=(const APGrid&) = default;

  // Appends the set and rebuilds the grid from all its sets; placements go.
  void addAttachPointSet(const AttachPointSet& set);
  const std::vector<AttachPointSet>& getAttachPointSets() const { return mSets; }
  float getHeight() const { return mCenter.z; }
  const math::Point& getCenter() const { return mCenter; }

  // The value of the cell under the point, -1 when there is none.
  int valueAt(float x, float y) const;
  // Every footprint cell inside the array and free.
  bool validateFootprint(float x, float y, const PhysicalProxy& proxy) const;
  // Covers the footprint, snaps the proxy's position to the cells and sets
  // its height; the grid keeps a copy. False, changing nothing, when the
  // footprint does not fit.
  bool placeComponent(float x, float y, PhysicalProxy& proxy);
  int getComponentCount() const { return static_cast<int>(mPlaced.size()); }

private:
  void computeLayout();
  void initCells();
  int* cellAt(float x, float y);
  const int* cellAt(float x, float y) const { return const_cast<APGrid*>(this)->cellAt(x, y); }
  // Visits the cells of the set placed at (x, y) with the facing; the visitor
  // answers false to stop. Cells outside the array are passed as null.
  template <class Visit>
  void walkFootprint(const AttachPointSet& set, float x, float y, char facing, Visit visit) const;
  float left() const { return mCenter.x - mGridWidth * 0.5f; }
  float bottom() const { return mCenter.y - mGridHeight * 0.5f; }

  std::map<int, PhysicalProxy> mPlaced;
  float mGridWidth = 0.0f;
  float mGridHeight = 0.0f;
  int mArrayWidth = 0;
  int mArrayHeight = 0;
  math::Point mCenter;
  std::vector<int> mCells;
  int mMaster = 0;
  std::vector<AttachPointSet> mSets;
};

#endif
