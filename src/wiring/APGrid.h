#ifndef QV_WIRING_APGRID_H
#define QV_WIRING_APGRID_H

#include "template/Kintrovash.h"
#include "util/Point.h"
#include "wiring/AttachPointSet.h"
#include "wiring/PhysicalProxy.h"

#include <map>
#include <string>
#include <vector>

class GridIterator;
class Obsolete;

// One flat grid of attach points of a chassis at one height: square cells
// of gridCellSize covering the attach-point sets at that height. A cell is
// no attach point (-1), a free one (0) or covered by the placed component
// of that grid component ID (local to the grid; the proxies' own IDs are
// what wires use). The grid owns copies of the proxies placed on it, keeps
// one selected component and a mask of cells to show a footprint.
//
// Positions are x, y in the chassis model's frame; column 0 is at the
// smallest x, row 0 at the smallest y.
class APGrid {
public:
  static constexpr int INVALID_COMP = -1;

  APGrid();
  explicit APGrid(const std::vector<AttachPointSet>& sets);
  // Reads a grid entry of the wiring document. The cells are taken as
  // stored, except that a cell without a term is no attach point and a cell
  // held by no placed component is free; master is at least the largest
  // stored grid component ID. Components whose class has vanished are
  // skipped (the record notes them). An entry that refusalOf refuses reads
  // as an empty grid.
  APGrid(const Kintrovash::List& entry, Obsolete& obsolete);
  virtual ~APGrid() = default;
  APGrid(const APGrid& other);
  APGrid& operator=(const APGrid& other);

  // Why a grid entry must not be read (sizes or counts out of bounds,
  // numbers that are none), or empty when it may.
  static std::string refusalOf(const Kintrovash::List& entry);

  // The grid entry of the wiring document.
  Kintrovash::List toDictionary() const;
  // Appends the set and rebuilds the whole grid from its sets: placements,
  // master and selection go.
  void addAttachPointSet(const AttachPointSet& set);
  // No placed components, every cell a free attach point (also those that
  // were none), master 0, no selection.
  void clear();

  // --- by position ---
  // The column and row under the point; false for a point that is no
  // number or lies beyond the int range.
  bool cellIndexAt(float x, float y, int& column, int& row) const;
  int valueAt(float x, float y) const;
  bool isOccupied(float x, float y) const;
  bool isSelectedAt(float x, float y) const;
  bool isMaskedAt(float x, float y) const;
  int valueAtCell(int column, int row) const;
  bool isMaskedAtCell(int column, int row) const;

  // --- placement and selection ---
  // One cell a footprint covers: its column and row on the grid's lattice
  // (outside the cell array too; onLattice is false only for a point that
  // has no cell index at all) and what lies there.
  struct FootprintCell {
    enum class State { kFree, kTaken, kOff };
    int column = 0;
    int row = 0;
    bool onLattice = false;
    // kOff: no attach point there, or off the cell array.
    State state = State::kOff;
  };
  using Footprint = std::vector<FootprintCell>;
  // The cells the proxy covers put at the point: the one answer placing,
  // refusing and showing a footprint are all read from.
  void footprintAt(float x, float y, const PhysicalProxy& proxy, Footprint& cells) const;
  // Why the footprint does not fit (kFits when every cell is free).
  enum class Placement { kFits, kCellsTaken, kOffTheGrid };
  static Placement placementOf(const Footprint& cells);
  bool validateFootprint(float x, float y, const PhysicalProxy& proxy) const;
  Placement placementAt(float x, float y, const PhysicalProxy& proxy) const;
  // Covers the proxy's footprint at the point with the next grid component
  // ID, sets the proxy's height and snaps its position to the cells, keeps
  // a copy and selects it. False, changing nothing, when it does not fit.
  bool placeComponent(float x, float y, PhysicalProxy& proxy);
  void maskFootprint(float x, float y, const PhysicalProxy& proxy);
  void clearMasks();
  bool selectAt(float x, float y);
  void deselect();
  bool hasSelection() const { return mSelectedComponent != INVALID_COMP; }
  int getSelectedID() const { return mSelectedComponent; }
  PhysicalProxy* getSelectedProxy();
  bool removeSelected();
  bool removeAt(float x, float y);
  // Selects at the point, copies the placed proxy out and removes it.
  bool removeGridComponent(float x, float y, PhysicalProxy& removed);

  // --- enumeration ---
  int getComponentCount() const { return static_cast<int>(mPlaced.size()); }
  // The placed proxy with the n-th smallest grid component ID, or null.
  PhysicalProxy* getComponent(int n);
  const PhysicalProxy* getComponent(int n) const;
  // The placed proxy with the grid component ID, or null.
  const PhysicalProxy* getComponentAt(int gridId) const;
  // The first placed proxy whose own ID is the argument, or null.
  PhysicalProxy* findComponentByID(int id);
  const std::vector<AttachPointSet>& getAttachPointSets() const { return mSets; }
  float getHeight() const { return mCenter.z; }
  const math::Point& getCenter() const { return mCenter; }
  float getGridWidth() const { return mGridWidth; }
  float getGridHeight() const { return mGridHeight; }
  int getArrayWidth() const { return mArrayWidth; }
  int getArrayHeight() const { return mArrayHeight; }
  int getMaster() const { return mMaster; }
  float getLeft() const { return mCenter.x - mGridWidth * 0.5f; }
  float getBottom() const { return mCenter.y - mGridHeight * 0.5f; }
  // Logs every cell's value and mask, row by row.
  void printGrid() const;

private:
  struct Cell {
    int value = INVALID_COMP;
    bool mask = false;
  };

  void computeLayout();
  void initCells();
  void readCells(const Kintrovash::List& entry);
  Cell* cellAt(float x, float y);
  const Cell* cellAt(float x, float y) const { return const_cast<APGrid*>(this)->cellAt(x, y); }
  // Walks the cells the set covers when put at (x, y) with the facing.
  void walk(const AttachPointSet& set, float x, float y, char facing, GridIterator& visitor);
  void walkFootprint(float x, float y, const PhysicalProxy& proxy, GridIterator& visitor) {
    walk(proxy.getAttachPointSet(), x, y, proxy.getFacing(), visitor);
  }

  std::map<int, PhysicalProxy> mPlaced;
  float mGridWidth = 0.0f;
  float mGridHeight = 0.0f;
  int mArrayWidth = 0;
  int mArrayHeight = 0;
  float mCellSize;
  math::Point mCenter;
  std::vector<Cell> mCells;
  int mMaster = 0;
  int mSelectedComponent = INVALID_COMP;
  std::vector<AttachPointSet> mSets;
};

#endif
