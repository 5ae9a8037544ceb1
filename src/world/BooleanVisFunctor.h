#ifndef QV_WORLD_BOOLEANVISFUNCTOR_H
#define QV_WORLD_BOOLEANVISFUNCTOR_H

#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

// Sets every object in view, or out of view.
class BooleanVisFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit BooleanVisFunctor(bool inView) : mInView(inView) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override { object->setInView(mInView); }

private:
  bool mInView;
};

#endif
