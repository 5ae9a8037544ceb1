#ifndef QV_WORLD_UNARYOBJECTFUNCTOR_H
#define QV_WORLD_UNARYOBJECTFUNCTOR_H

#include "world/UnaryObjectFunctorBase.h"

// A pool walk over the objects of one kind (Visible, Moving or Thinking):
// objects of other kinds are passed over, and the typed call gets the rest.
template <class T>
class UnaryObjectFunctor : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    T* typed = kindOf<T>(object);
    if (typed != nullptr) (*this)(id, typed);
  }
  virtual void operator()(ObjectID id, T* object) = 0;

protected:
  ~UnaryObjectFunctor() = default;
};

#endif
