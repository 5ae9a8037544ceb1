/*
 * Joins a shape model with the handles of the two rooms it connects, and answers which room lies
 * beyond a given one. Reading or writing a handle out of range is reported and leaves the portal
 * unchanged.
 */
#include "graphics/Portal.h"

#include "util/ErrorLog.h"

#include <sstream>

Portal::Portal(const graphics::Model& shape, int room0, int room1)
    : graphics::Model(shape), mRoomHandles{room0, room1} {}

int Portal::getRoomHandle(unsigned index) const {
  // The index is unsigned, so -1 wraps to a huge value and this one test catches it too.
  if (index >= kHandles) {
    ErrorLog::printError("Portal::getRoomHandle: Tried to get handle #%d, only #0 and #1 are valid.\n",
                         static_cast<int>(index));
    return kNoRoom;
  }
  return mRoomHandles[index];
}

void Portal::setRoomHandle(unsigned index, int handle) {
  if (index >= kHandles) {
    ErrorLog::printError("Portal::setRoomHandle: Tried to set handle #%d, only #0 and #1 are valid.\n",
                         static_cast<int>(index));
    return;
  }
  mRoomHandles[index] = handle;
}

int Portal::getOtherRoom(int room) const {
  // For a portal between rooms 3 and 7, room 3 gives 7, room 7 gives 3 and room 5 gives kNoRoom.
  if (room == mRoomHandles[0]) return mRoomHandles[1];
  if (room == mRoomHandles[1]) return mRoomHandles[0];
  return kNoRoom;
}

void Portal::print(int indent) const {
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("Portal: Connects room %d to room %d.\n", mRoomHandles[0], mRoomHandles[1]);
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("Portal (cont'd): Shape model information follows:\n");
  printInfo(indent + 1);
}
