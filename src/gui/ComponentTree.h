#ifndef QV_GUI_COMPONENTTREE_H
#define QV_GUI_COMPONENTTREE_H

#include "util/Singleton.h"

// Least form of the GUI component tree: no regions exist yet; draw counts
// the frames it was asked for.
class ComponentTree : public Singleton<ComponentTree> {
public:
  void draw() { ++mDrawn; }
  int getDrawCount() const { return mDrawn; }

private:
  int mDrawn = 0;
};

#endif
