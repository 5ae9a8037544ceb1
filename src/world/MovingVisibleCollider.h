#ifndef QV_WORLD_MOVINGVISIBLECOLLIDER_H
#define QV_WORLD_MOVINGVISIBLECOLLIDER_H

#include "world/UnaryObjectFunctor.h"
#include "world/VisibleGrid.h"

#include <vector>

class Moving;

// Every mover against every visible, pass after pass, until its contacts
// are resolved or 50 further passes have all asked for more. A pass tests
// only the visibles the grid puts near the mover, in the order of the
// visible list; after each hit (the answer may have moved anything) the
// grid is made again and the pass goes on with the visibles after the one
// hit that are near the mover now. What it finds and answers is what
// testing every visible would find and answer: a visible left out is one
// the test would find apart from the mover.
class MovingVisibleCollider : public UnaryObjectFunctor<Moving> {
public:
  static constexpr int kMaxExtraPasses = 50;

  // With a grid of its own, or one kept by the caller between steps (made
  // afresh for each step all the same).
  MovingVisibleCollider() : mGrid(mOwnGrid) { mGrid.markStale(); }
  explicit MovingVisibleCollider(VisibleGrid& grid) : mGrid(grid) { mGrid.markStale(); }
  MovingVisibleCollider(const MovingVisibleCollider&) = delete;
  MovingVisibleCollider& operator=(const MovingVisibleCollider&) = delete;

  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID id, Moving* mover) override;

private:
  // One pass; true when it hit anything.
  bool runPass(ObjectID id, Moving* mover, bool& needsAnotherPass);

  VisibleGrid mOwnGrid;
  VisibleGrid& mGrid;
  std::vector<ObjectID> mCandidates;
  // The visibles a pass began with, once a hit has made the grid again.
  std::vector<ObjectID> mPassListed;
};

#endif
