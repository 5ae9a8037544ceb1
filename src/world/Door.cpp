/*
 * Keeps no open or shut flag of its own; drawing and collision queries read the state from the
 * animations.
 */
#include "world/Door.h"

#include "graphics/Portal.h"

void Door::setDefaults() {
  mPortal = nullptr;
  mObjectID = 0;
  mName = kDefaultName;
}

void Door::drawOpaque() {
  if (mPortal != nullptr && animationJustFinished(kCloseAnimation)) mPortal->setOpen(false);
  Visible::drawOpaque();
}

bool Door::isCollidable() const { return Visible::isCollidable() && !animationJustFinished(kOpenAnimation); }
