#ifndef QV_WORLD_MOVINGGRID_H
#define QV_WORLD_MOVINGGRID_H

#include "world/AbstractWorldObject.h"

#include <cstdint>
#include <functional>
#include <vector>

class Moving;
template <class T>
class UnaryObjectFunctor;

namespace math {
class Position;
}

// The broad phase of the radar sweeps: the movers binned by the ground
// point of their position on a uniform grid over the ground they stand on.
// A sweep out to a range can only find a mover whose cell meets the square
// around its centre, so it need only visit those, in the order of the
// moving list.
//
// The grid is kept between sweeps: before each it checks that the moving
// list is unchanged and that every mover still stands where it was binned
// (a plain comparison per mover), and is made again otherwise.
class MovingGrid {
public:
  // Visits the movers a walk over the moving list would visit whose ground
  // point may lie within the reach of (x, y), in ascending ID order, each
  // with the functor. Once disturbed() answers true after a visit (the
  // visit may have moved, made or deleted objects), the walk goes on over
  // every mover listed after that one, looked up at its turn, as the
  // pool's walk does. A reach or centre that is not a finite number visits
  // the whole list.
  void walkNear(float x, float y, float reach, UnaryObjectFunctor<Moving>& functor,
                const std::function<bool()>& disturbed);

  // The IDs the grid offers for the reach of (x, y), ascending (after
  // bringing the grid up to date).
  void query(float x, float y, float reach, std::vector<ObjectID>& out);

  // Forgets the movers: the next sweep makes the grid afresh (a new
  // scenario).
  void clear();
  // How often the grid was made (tests).
  unsigned long builds() const { return mBuilds; }

private:
  struct Entry {
    ObjectID id;
    Moving* mover;
    const math::Position* position;
    float x, y;  // the ground point it was binned at
  };
  void refresh();
  void build();
  bool moved() const;
  int cellOf(double value, double origin, int count) const;
  // Entry indices for the square, ascending; false when it covers every
  // cell (then every entry is a candidate).
  bool gather(float x, float y, float reach);

  std::vector<ObjectID> mListed;
  std::vector<Entry> mEntries;
  std::vector<uint32_t> mCellStart;  // per cell, then one past the last
  std::vector<uint32_t> mCellEntries;
  std::vector<uint32_t> mPicked;
  std::vector<int> mCellOfEntry;  // scratch of build
  std::vector<uint32_t> mNext;     // scratch of build
  double mOriginX = 0.0, mOriginY = 0.0, mCellSize = 1.0;
  int mColumns = 0, mRows = 0;
  unsigned long mListChanges = 0;
  bool mMade = false;
  unsigned long mBuilds = 0;
  int mDepth = 0;  // walks in progress (a visit may sweep in turn)
};

#endif
