/*
 * Updates an object's room from the centre of its primitive box.
 */
#include "world/LocFunctor.h"

#include "world/Arena.h"

void LocFunctor::operator()(ObjectID, Visible* object) {
  const math::Point centre = object->getPrimitiveBox().center;
  const int room = object->getRoom();
  Room* current = mArena->getRoom(room);
  // A room index without a room falls through to the search.
  if (current != nullptr && current->isInShadow(centre)) return;
  object->setRoom(mArena->roomContaining(centre));
}
