#ifndef QV_GRAPHICS_ROOM_H
#define QV_GRAPHICS_ROOM_H

#include "graphics/Group.h"
#include "graphics/Structure.h"
#include "util/Position.h"

#include <string>
#include <vector>

// Least form of a room of an arena: its own copy of the structure it was
// built from, without the "shadow" and "boundary" groups, which move to the
// room's own lists; the room's code, its visible flag and the handles of
// its portals. Copies are deep (the models' animation state stays shared).
class Room {
public:
  static constexpr const char* kShadowGroup = "shadow";
  static constexpr const char* kBoundaryGroup = "boundary";

  Room() = default;
  explicit Room(const graphics::Structure& structure);

  const std::string& getCode() const { return mCode; }
  void setCode(const std::string& code) { mCode = code; }
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }

  const std::vector<int>& getPortalHandles() const { return mPortalHandles; }
  // The handle at the index; -1 with an error line for a bad index.
  int getPortalHandle(int index) const;
  void addPortalHandle(int handle) { mPortalHandles.push_back(handle); }

  // The first "boundary" group; an empty group when the room has none.
  const graphics::Group& getBoundary() const;
  const std::vector<graphics::Group>& getShadows() const { return mShadows; }
  // True when x and y lie on a polygon of a "shadow" group.
  bool isInShadow(float x, float y) const;

  graphics::Group& asGroup() { return mStructure.getTopGroup(); }
  const graphics::Group& asGroup() const { return mStructure.getTopGroup(); }
  graphics::Structure& getStructure() { return mStructure; }
  const graphics::Structure& getStructure() const { return mStructure; }
  const std::string& getName() const { return mStructure.getName(); }
  void placeAt(const math::Position& position) { mStructure.placeAt(position); }
  // Draws the structure when the room is visible.
  void draw();

private:
  graphics::Structure mStructure;
  std::vector<graphics::Group> mShadows;
  std::vector<graphics::Group> mBoundaries;
  std::vector<int> mPortalHandles;
  bool mVisible = false;
  std::string mCode;
};

#endif
