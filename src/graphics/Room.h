#ifndef QV_GRAPHICS_ROOM_H
#define QV_GRAPHICS_ROOM_H

#include "graphics/Group.h"
#include "graphics/Structure.h"
#include "util/Point.h"
#include "util/Position.h"

#include <string>
#include <vector>

// One room of an arena: the loaded model of the room without its floor
// outline (the geometry named "shadow") and its walls (named "boundary"),
// which the room keeps apart; the indices of its portals in the arena's
// portal list, whether the current frame sees it, and its two-letter code.
class Room : public graphics::Structure {
public:
  static constexpr const char* kShadowName = "shadow";
  static constexpr const char* kBoundaryName = "boundary";
  static constexpr int kNoPortal = -1;

  explicit Room(const graphics::Structure& structure);
  // A room with a ready floor outline and portals; nothing is taken out.
  Room(const graphics::Structure& structure, const graphics::Group& shadow, const std::vector<int>& portalHandles);

  // Moves the first top-level group named name, or else the first top-level
  // model of that name, into out; false (with an error line) when the room
  // has neither.
  bool stripNamedGroup(graphics::Group& out, const std::string& name);

  graphics::Structure& getStructure() { return *this; }
  const graphics::Structure& getStructure() const { return *this; }
  graphics::Group& asGroup() { return getTopGroup(); }
  const graphics::Group& asGroup() const { return getTopGroup(); }
  void setStructure(const graphics::Structure& structure) { graphics::Structure::operator=(structure); }

  int getNumPortals() const { return static_cast<int>(mPortalHandles.size()); }
  // The handle at the index; kNoPortal with an error line for a bad index.
  int getPortalHandle(int index) const;
  const std::vector<int>& getPortalHandles() const { return mPortalHandles; }
  void addPortalHandle(int handle) { mPortalHandles.push_back(handle); }

  // Whether the point's x and y lie on the floor outline.
  bool isInShadow(const math::Point& point) const;
  const graphics::Group& getBoundary() const { return mBoundary; }
  const graphics::Group& getShadow() const { return mShadow; }

  const std::string& getLetterCode() const { return mLetterCode; }
  void setLetterCode(const std::string& code) { mLetterCode = code; }
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }

  // Draws the room when the current frame sees it.
  void draw(const math::Position& camera);
  // Every face of the walls to the debug geometry file.
  void writeBoundary() const;
  void print(int indent) const override;

private:
  graphics::Group mShadow{"Unnamed group"};
  graphics::Group mBoundary{"Unnamed group"};
  std::vector<int> mPortalHandles;
  bool mVisible = false;
  std::string mLetterCode = "??";
};

#endif
