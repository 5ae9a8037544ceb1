#ifndef QV_WORLD_UNARYOBJECTFUNCTORBASE_H
#define QV_WORLD_UNARYOBJECTFUNCTORBASE_H

#include "world/AbstractWorldObject.h"

// What a walk of the object pool calls for each object.
class UnaryObjectFunctorBase {
public:
  virtual void operator()(ObjectID id, AbstractWorldObject* object) = 0;

protected:
  ~UnaryObjectFunctorBase() = default;
};

#endif
