#ifndef QV_WORLD_VISIBLEGRID_H
#define QV_WORLD_VISIBLEGRID_H

#include "world/AbstractWorldObject.h"

#include <cstdint>
#include <vector>

namespace math {
struct Box;
}

// The broad phase of the movers' collision passes: every collidable visible
// binned by the ground footprint of its collision area on a uniform grid
// over the ground the visibles cover. A mover's box can only touch a
// visible whose cells its own footprint meets, so a pass need only test
// those, in the order of the visible list. Footprints are bounding circles
// of each enabled primitive's box, widened by a margin, so the grid never
// leaves out a visible the exact test would find.
//
// The grid is a picture of one moment: it is made again once a collision
// was answered (answers move objects) or the visible list changed.
class VisibleGrid {
public:
  // The footprint of a box: its bounding circle, widened by the margin.
  struct Footprint {
    float minX, minY, maxX, maxY;
  };
  static Footprint footprintOf(const math::Box& box);

  // Made afresh from the visible list when asked to or when the list has
  // changed since it was made.
  void refresh();
  void markStale() { mStale = true; }
  // Whether refresh would make the grid afresh.
  bool needsBuilding() const;

  // The IDs of the collidable visibles whose cells meet the footprint,
  // ascending.
  void query(const Footprint& footprint, std::vector<ObjectID>& out);
  // Every ID of the visible list when the grid was made, ascending.
  const std::vector<ObjectID>& listedIDs() const { return mListed; }

private:
  struct Entry {
    ObjectID id;
    Footprint footprint;
  };
  void build();
  int column(float x) const;
  int row(float y) const;

  std::vector<ObjectID> mListed;
  std::vector<Entry> mEntries;
  // The entries of each cell (indices into mEntries), row by row.
  std::vector<std::vector<uint32_t>> mCells;
  std::vector<uint32_t> mEverywhere;  // entries whose footprint is not a number
  std::vector<uint32_t> mSeen;  // per entry: the query that last listed it
  uint32_t mQuery = 0;
  float mOriginX = 0.0f, mOriginY = 0.0f, mCellSize = 1.0f;
  int mColumns = 0, mRows = 0;
  unsigned long mListChanges = 0;
  bool mStale = true;
};

#endif
