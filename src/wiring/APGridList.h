#ifndef QV_WIRING_APGRIDLIST_H
#define QV_WIRING_APGRIDLIST_H

#include "template/Kintrovash.h"
#include "wiring/APGrid.h"
#include "wiring/AttachPointSet.h"
#include "wiring/PhysicalProxy.h"

#include <vector>

class Obsolete;

// All attach-point grids of one model, one per height, in the order the
// first set of each height arrived (or the grids were read). Every position
// request goes to the first grid with an attach point under the point; the
// placed components of all grids are numbered grid by grid. The selection
// lives in the grids, at most one of which has one after selectAt.
class APGridList {
public:
  APGridList() = default;
  virtual ~APGridList() = default;
  APGridList(const APGridList&) = default;
  APGridList& operator=(const APGridList&) = default;

  int size() const { return static_cast<int>(mGrids.size()); }
  bool hasGrids() const { return !mGrids.empty(); }
  APGrid* getGrid(int index);
  const APGrid* getGrid(int index) const;
  // The first set of the first grid: a component model's footprint. On an
  // empty list the assertion "apGridList.size() > 0" is reported and the
  // answer is null.
  const AttachPointSet* getFirstAttachPointSet() const;
  // Into the grid of the set's height (compared exactly), made when there
  // is none.
  void addAttachPointSet(const AttachPointSet& set);
  void clear() { mGrids.clear(); }
  void clearGrids();
  void deselectAll();
  void clearMasks();
  APGrid* findGridByHeight(float height);
  // The first grid with an attach point (free or covered) under the point.
  APGrid* gridAt(float x, float y);
  const APGrid* gridAt(float x, float y) const;

  // The footprint of a proxy put at a point, as a drop there would take it:
  // on the grid under the point (gridAt), whose footprintAt says what each
  // cell is. With no attach point under the point nothing can go there and
  // every cell is off, laid on the lattice of the first grid whose cell
  // array holds the point, else of the first grid (none without grids).
  struct Footprint {
    const APGrid* grid = nullptr;
    bool anchored = false;  // an attach point of grid lies under the point
    APGrid::Footprint cells;
    APGrid::Placement placement() const;
    bool fits() const { return placement() == APGrid::Placement::kFits; }
  };
  void footprintAt(float x, float y, const PhysicalProxy& proxy, Footprint& footprint) const;
  bool canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const;
  // Why the proxy cannot go at the point: off every grid is kOffTheGrid.
  APGrid::Placement placementAt(float x, float y, const PhysicalProxy& proxy) const;
  bool placeComponent(float x, float y, PhysicalProxy& proxy);
  bool isOccupied(float x, float y) const;
  // Selects the component under the point in its grid, deselecting every
  // other; a free attach point changes no selection.
  bool selectAt(float x, float y);
  bool removeSelected();
  bool removeAt(float x, float y);
  // Clears every mask, then masks the footprint in the grid under the point.
  void maskFootprint(float x, float y, const PhysicalProxy& proxy);
  bool removeGridComponent(float x, float y, PhysicalProxy& removed);
  PhysicalProxy* getSelectedProxy();
  int getComponentCount() const;
  // The index-th placed component, grid by grid, or null.
  PhysicalProxy* getComponent(int index);
  PhysicalProxy* findComponentByID(int id);
  void printGrids() const;

  // The "gridlist" entry of the wiring document.
  virtual Kintrovash::List toDictionary() const;
  // Appends the grids of a "gridlist" entry (the list is not emptied). A
  // grid entry with sizes, counts or numbers out of bounds is skipped whole
  // and reported as a corrupted asset.
  void fromDictionary(const Kintrovash::List& entry, Obsolete& obsolete);

private:
  std::vector<APGrid> mGrids;
};

#endif
