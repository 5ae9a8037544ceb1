#ifndef QV_GRAPHICS_PORTAL_H
#define QV_GRAPHICS_PORTAL_H

#include "graphics/Model.h"

#include <string>

// Least form of a portal between two rooms: its own copy of the quad model
// it was built from, the two room handles, an open flag and its name.
class Portal {
public:
  Portal() = default;
  Portal(const graphics::Model& model, int room0, int room1);

  bool isOpen() const { return mOpen; }
  void setOpen(bool open) { mOpen = open; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  int getRoom(int which) const { return which == 0 ? mRoom0 : mRoom1; }
  // The room on the other side of the given one; -1 when the portal does
  // not join it.
  int getOtherRoom(int room) const;
  const graphics::Model& getModel() const { return mModel; }

private:
  graphics::Model mModel;
  bool mOpen = false;
  int mRoom0 = -1;
  int mRoom1 = -1;
  std::string mName;
};

#endif
