#ifndef QV_WORLD_BINARYOBJECTFUNCTORBASE_H
#define QV_WORLD_BINARYOBJECTFUNCTORBASE_H

#include "world/AbstractWorldObject.h"

// What a pair walk of the object pool calls for each unordered pair, the
// lower ID first.
class BinaryObjectFunctorBase {
public:
  virtual void operator()(ObjectID firstID, AbstractWorldObject* first, ObjectID secondID,
                          AbstractWorldObject* second) = 0;

protected:
  ~BinaryObjectFunctorBase() = default;
};

#endif
