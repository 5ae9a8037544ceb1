#ifndef QV_WIRING_APGRIDLIST_H
#define QV_WIRING_APGRIDLIST_H

#include "wiring/APGrid.h"
#include "wiring/AttachPointSet.h"
#include "wiring/PhysicalProxy.h"

#include <vector>

// Least form of the attach-point grids of one model, one grid per height, in
// the order the first set of each height arrived. Position requests go to
// the grid with an attach point under the position.
class APGridList {
public:
  APGridList() = default;
  virtual ~APGridList() = default;
  APGridList(const APGridList&) = default;
  APGridList& operator=(const APGridList&) = default;

  int size() const { return static_cast<int>(mGrids.size()); }
  bool hasGrids() const { return !mGrids.empty(); }
  APGrid* getGrid(int index);
  // Into the grid of the set's height (exact), made when there is none.
  void addAttachPointSet(const AttachPointSet& set);
  // The first set of the first grid; on an empty list the assertion
  // "apGridList.size() > 0" is reported and the answer is null.
  const AttachPointSet* getFirstAttachPointSet() const;
  // The first grid with an attach point (free or covered) under the point.
  APGrid* gridAt(float x, float y);
  bool placeComponent(float x, float y, PhysicalProxy& proxy);
  int getComponentCount() const;

private:
  std::vector<APGrid> mGrids;
};

#endif
