/*
 * Tests the room before the sphere, so the primitive box is computed only for objects in the
 * arena's clipping room.
 */
#include "world/VisFunctor.h"

#include "world/Arena.h"

void VisFunctor::operator()(ObjectID, Visible* object) {
  if (object == mArena) return;
  if (object->getRoom() == -1) {
    object->setInView(true);
    return;
  }
  if (object->getRoom() != mArena->getClippingRoom()) return;
  const math::Box box = object->getPrimitiveBox();
  if (mArena->getClipVolume().intersectsSphere(box.center, box.radius)) object->setInView(true);
}
