#ifndef QV_GRAPHICS_PORTAL_H
#define QV_GRAPHICS_PORTAL_H

#include "graphics/Model.h"

#include <string>

// A quad model joining two rooms of an arena, known by their indices in the
// arena's room list (handles #0 and #1). Visibility passes through an open
// portal only; a new portal is closed.
class Portal : public graphics::Model {
public:
  static constexpr int kNoRoom = -1;

  Portal(const graphics::Model& shape, int room0, int room1);

  const graphics::Model& getShape() const { return *this; }
  // Replaces the shape; the rooms, the open flag and the name stay.
  void setShape(const graphics::Model& shape) { graphics::Model::operator=(shape); }

  // Handle #0 or #1; any other index is reported and answers kNoRoom.
  int getRoomHandle(unsigned index) const;
  void setRoomHandle(unsigned index, int handle);
  // The room on the other side of the given one; kNoRoom when the portal
  // does not touch it.
  int getOtherRoom(int room) const;

  bool isOpen() const { return mOpen; }
  void setOpen(bool open) { mOpen = open; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  void print(int indent) const;

private:
  static constexpr unsigned kHandles = 2;

  bool mOpen = false;
  int mRoomHandles[kHandles];
  std::string mName = "Unnamed portal";
};

#endif
