#include "graphics/Portal.h"

Portal::Portal(const graphics::Model& model, int room0, int room1) : mModel(model), mRoom0(room0), mRoom1(room1) {}

int Portal::getOtherRoom(int room) const {
  if (room == mRoom0) return mRoom1;
  if (room == mRoom1) return mRoom0;
  return -1;
}
