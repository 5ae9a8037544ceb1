#ifndef QV_WORLD_ARENA_H
#define QV_WORLD_ARENA_H

#include "graphics/Camera.h"
#include "graphics/ClipVolume.h"
#include "graphics/Portal.h"
#include "graphics/Room.h"
#include "graphics/Structure.h"
#include "util/Box.h"
#include "util/Point.h"
#include "util/Vector.h"
#include "world/ComponentHolder.h"
#include "world/Door.h"
#include "world/SegmentList.h"
#include "world/Thinking.h"
#include "world/Visible.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace graphics {
class Group;
class Model;
}  // namespace graphics

class VisFunctor;

// The world object that stands for the scenario: it runs the scenario's ICE
// class (derived from "ScenarioSystemObject") in its machine and builds the
// scenario from the script's answers: title and limits, rooms, sky box,
// track, portals and doors. Once per frame it works out which rooms and
// objects the camera can see through the open portals.
//
// Room indices and portal handles are positions in the room and portal
// lists; nothing is removed from them before clear(), so they stay valid.
// Doors point at portals, so every portal is made before the first door.
class Arena : public Visible, public Thinking, public ComponentHolder {
public:
  Arena* asArena() override { return this; }
  static constexpr const char* kSystemObject = "ScenarioSystemObject";
  static constexpr const char* kPortalsModel = "models/portals.cob";
  static constexpr const char* kDoorsModel = "models/doors.cob";
  static constexpr const char* kDoorsGroup = "doors";
  static constexpr const char* kHallTrack = "models/vare_big_track1_out_hall.cob";
  static constexpr const char* kHallRoom = "HY";
  static constexpr const char* kNoTitle = "No scenario title specified.";
  static constexpr const char* kNoDescription = "No scenario description specified.";
  static constexpr const char* kNoStatus = "No status available.";

  struct TeamEntry {
    int32_t team = 0;
    int32_t slot = 0;
    int32_t points = 0;
    int32_t weight = 0;  // thousandths, rounded
  };

  Arena();
  // The bases and the camera; no rooms, portals, doors, track or teams.
  Arena(const Arena& other);
  // The bases and the camera, nothing else.
  virtual Arena& operator=(const Arena& other);
  ~Arena() override;

  virtual math::Vector getGravity() const { return math::Vector(0.0f, 0.0f, -9.8f); }
  virtual math::Vector getUpVector() const { return math::Vector(0.0f, 0.0f, 1.0f); }
  virtual math::Vector getForwardVector() const { return math::Vector(1.0f, 0.0f, 0.0f); }

  Visible* clone() const override { return new Arena(*this); }
  void drawOpaque() override;
  // The arena stays where it was made.
  void setPosition(const math::Position&) override {}
  void updatePrimitives() override {}
  void updateCollisionArea() override;
  // The debug view of the arena: every room's boxes.
  void debugDraw() override;

  // Deletes the doors from the pool and empties everything the scenario
  // built; the team table stays.
  void clear();

  // Loading, in the world's order: loadScenario, registration, the owner of
  // the machine, loadGeometry.
  bool loadScenario(const std::string& path);
  void loadGeometry();
  // The scenario's loadComponents; false when it reported failure or a
  // vehicle load inside it failed.
  bool loadComponents();
  std::string getStatus();

  const std::string& getCurrentScenarioVMF() const { return currentScenarioVMF; }
  const std::string& getTitle() const { return title; }
  const std::string& getDescription() const { return description; }

  // Creates, checks and loads the vehicle of the .vmf file for the team and
  // slot; its ObjectID, or 0 when it was refused (a refused vehicle is
  // deleted at once, and the load counts as failed).
  ObjectID loadVehicle(const std::string& path, int team, int slot);

  int getTeam(ObjectID vehicle) const;
  void removeVehicle(ObjectID vehicle) { teamTable.erase(vehicle); }
  int teamPoints(int team) const;
  int teamWeight(int team) const;
  bool getLoadSucceeded() const { return loadSucceeded; }
  void setLoadSucceeded(bool succeeded) { loadSucceeded = succeeded; }

  int getRoomCount() const { return static_cast<int>(rooms.size()); }
  // Null for an index that is not a room; good until the next room is added.
  Room* getRoom(int index);
  int getPortalCount() const { return static_cast<int>(portals.size()); }
  Portal* getPortal(int handle);
  const std::vector<SegmentList>& getRoomBoundaries() const { return roomBoundaries; }
  const std::vector<graphics::Structure>& getTrackModels() const { return trackModels; }
  const std::vector<int>& getTrackRooms() const { return trackRooms; }
  const std::vector<std::string>& getEnabledPortals() const { return enabledPortals; }
  const std::vector<Door>& getDoors() const { return closedDoors; }
  Camera& getCamera() { return camera; }
  int getClippingRoom() const { return clippingRoom; }

  void loadRoom(const std::string& file, const std::string& code);
  void loadTrackModel(const std::string& file);
  void enablePortal(const std::string& name) { enabledPortals.push_back(name); }
  void addEnabledPortals(const std::string& file);
  bool parsePortalsFromGroup(const graphics::Group& group);
  void addAdjacentDoors(const std::string& file);
  void addDoorFromGroup(const graphics::Group& group);

  int roomContaining(const math::Point& point) const;
  int findRoomIndex(const std::string& name) const;
  bool isInsideArena(const math::Point& point) const;
  bool isOnTrack(const math::Point& point) const;
  bool findSpecial(const std::string& name, math::Box& out) const;
  Door* findDoor(const std::string& name);

  void doVisibility();
  void doVisForRoom(const Camera& from, const ClipVolume& volume, int room, int portal, VisFunctor& functor);
  void cullRoom(int room, const ClipVolume& volume);
  void cullTrackModels(int room, const ClipVolume& volume);
  void writeCollisionPolys();
  void printInfo() const;

  // The room the camera was last found in, shared by all arenas; -1 when
  // none (and again whenever an arena is built or cleared).
  static int getLastCameraRoom() { return lastCameraRoom; }

  // What VisFunctor tests an object with.
  const ClipVolume& getClipVolume() const { return clipVolume; }

protected:
  std::map<ObjectID, TeamEntry> teamTable;

private:
  // Forgets the vehicle's team entry and deletes it with everything mounted
  // on it; answers 0.
  ObjectID refuseVehicle(ObjectID vehicle);

  // Calls a scenario method without arguments for a string, int or bool;
  // false when it did not succeed (out keeps its value then). A method the
  // scenario may leave out is not called when its class lacks it, and
  // nothing is logged; a required one that is missing is logged.
  enum class Need { kOptional, kRequired };
  template <class T>
  bool callScenario(const std::string& method, T& out, Need need = Need::kOptional);
  // The tokens of a selector string.
  static std::vector<std::string> selectorTokens(const std::string& text);

  std::vector<Portal> portals;
  std::vector<Room> rooms;
  std::vector<SegmentList> roomBoundaries;
  std::vector<std::string> enabledPortals;
  std::vector<Door> closedDoors;
  ClipVolume clipVolume;
  int32_t clippingRoom = -1;
  Camera camera;
  std::string currentScenarioVMF;
  std::string title;
  std::string description;
  bool loadSucceeded = true;
  std::vector<graphics::Structure> trackModels;
  std::vector<int32_t> trackRooms;
  // The rooms of the portal path being followed, which it never re-enters.
  std::vector<int> mVisPath;

  static int lastCameraRoom;
};

#endif
