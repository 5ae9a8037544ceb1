#include "graphics/Room.h"

#include "util/ErrorLog.h"

namespace {
const graphics::Group kNoBoundary;
}

Room::Room(const graphics::Structure& structure) : mStructure(structure) {
  std::vector<graphics::Group>& groups = mStructure.getTopGroup().getSubGroups();
  std::vector<graphics::Group> kept;
  for (graphics::Group& group : groups) {
    if (group.getName() == kShadowGroup) {
      mShadows.push_back(group);
    } else if (group.getName() == kBoundaryGroup) {
      mBoundaries.push_back(group);
    } else {
      kept.push_back(group);
    }
  }
  groups = kept;
}

int Room::getPortalHandle(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= mPortalHandles.size()) {
    ErrorLog::printError("Room::getPortalHandle: index %d was out of bounds.\n", index);
    return -1;
  }
  return mPortalHandles[static_cast<size_t>(index)];
}

const graphics::Group& Room::getBoundary() const { return mBoundaries.empty() ? kNoBoundary : mBoundaries.front(); }

bool Room::isInShadow(float x, float y) const {
  for (const graphics::Group& shadow : mShadows) {
    if (shadow.containsPoint2D(x, y)) return true;
  }
  return false;
}

void Room::draw() {
  if (mVisible) mStructure.draw();
}
