/*
 * Holds a match's playing field: its rooms, track models, portals and doors, with the team table
 * and the scenario script that chooses them. loadScenario starts the script's machine, and
 * loadGeometry then asks it which pieces to load. Rooms are known by their index in the rooms
 * vector, and portals, tracks and the visibility walk all store that index, so rooms must be
 * loaded first and keep their order. doVisibility starts at the camera's room and follows open
 * portals to mark and cull what can be seen, and drawOpaque draws the rooms with their tracks.
 */
#include "world/Arena.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/Group.h"
#include "graphics/LightManager.h"
#include "graphics/Model.h"
#include "graphics/Parser.h"
#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"
#include "util/NamedValueTable.h"
#include "util/Plane.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "world/BooleanVisFunctor.h"
#include "world/LocFunctor.h"
#include "world/ObjectPool.h"
#include "world/VisFunctor.h"
#include "wiring/MatchFacts.h"
#include "world/World.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <memory>

// Shared by all arenas: the last room the camera was found in, or -1 for none. It serves as the
// starting room when the camera is in no room. Since it is an index, constructing or clearing an
// arena resets it.
int Arena::lastCameraRoom = -1;

namespace {

const char kSelectorDelimiters[] = " \t";
const size_t kPortalNameLength = 9;
// The start of a running minimum and maximum of model bounds.
const float kFar = 1000000.0f;
const char kHallPortalToKN[] = "P_HY_KN_1";
const char kHallPortalToTR[] = "P_HY_TR_1";

// A global debug flag; an absent one reads as 0.
bool flagSet(const char* name) {
  const bool* flag = namedFlags().find(name);
  return flag != nullptr && *flag;
}

// Room codes of a portal or door name: characters 3-4 and 6-7.
std::string firstRoomOf(const std::string& name) { return name.substr(2, 2); }
// In P_HY_KN_1 the offsets 2 and 5 pick out HY and KN. substr throws when the offset lies past the
// end, so callers check for the nine-character length first.
std::string secondRoomOf(const std::string& name) { return name.substr(5, 2); }

// The corners of the model's first quad; false when one is not a vertex.
bool quadCorners(const graphics::Model& model, math::Point corners[4]) {
  // The model must have at least one quad, because front() on an empty list is undefined.
  // doVisForRoom tests the quad count before calling.
  const std::vector<math::Point>& vertices = model.getVertices();
  for (int i = 0; i < 4; ++i) {
    const int index = model.getQuads().front().getIndex(i);
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
    corners[i] = vertices[static_cast<size_t>(index)];
  }
  return true;
}

}  // namespace

Arena::Arena() {
  lastCameraRoom = -1;
  setPosition(math::Position(math::Point(0.0f, 0.0f, 0.0f), math::Vector(1.0f, 0.0f, 0.0f),
                             math::Vector(0.0f, 0.0f, 1.0f)));
}

// Only the base parts and the camera are copied. Rooms, portals and doors are left out; a copied
// door list would have both arenas deleting the same pool objects.
Arena::Arena(const Arena& other)
    : AbstractWorldObject(), Visible(other), Thinking(other), ComponentHolder(other), camera(other.camera) {
  lastCameraRoom = -1;
}

// As in the copy constructor, loaded geometry is not taken over, so the target keeps its own
// rooms, portals and doors.
Arena& Arena::operator=(const Arena& other) {
  if (this == &other) return *this;
  Visible::operator=(other);
  ComponentHolder::operator=(other);
  camera = other.camera;
  return *this;
}

Arena::~Arena() {
  clear();
  // The scenario's machine goes while the arena is still whole.
  destroyVm();
}

void Arena::clear() {
  // The pool holds the registered doors while this list has copies, so they are deleted by id.
  // This has to come before the list is emptied, or the ids would be lost, and before portals
  // goes, since doors point into it.
  for (const Door& door : closedDoors) DeleteObject(door.getObjectID());
  portals.clear();
  rooms.clear();
  roomBoundaries.clear();
  enabledPortals.clear();
  closedDoors.clear();
  clipVolume = ClipVolume();
  clippingRoom = -1;
  camera = Camera();
  if (WorldHost* host = WorldHost::installed()) host->clearSkybox();
  currentScenarioVMF.clear();
  title.clear();
  description.clear();
  trackModels.clear();
  trackRooms.clear();
  lastCameraRoom = -1;
}

// On failure out is left untouched, so callers can preset a default. Need::kOptional returns false
// quietly for a method the script doesn't define, while Need::kRequired makes the call regardless.
template <class T>
bool Arena::callScenario(const std::string& method, T& out, Need need) {
  VirtualMachine* vm = VirtualMachine::findByID(getVmID());
  if (vm == nullptr) return false;
  if (need == Need::kOptional && !vm->definesMethod(method)) return false;
  const ICEfunc<T> call(vm, nullptr, method);
  if (call.succeeded()) out = call.getResult();
  return call.succeeded();
}

std::vector<std::string> Arena::selectorTokens(const std::string& text) {
  std::vector<std::string> tokens;
  tokenize(text, kSelectorDelimiters, tokens);
  return tokens;
}

// The team table is emptied before the machine is loaded, so a failed load also leaves no teams.
// Once the machine runs, missing script methods only lead to defaults, and the load still returns
// true.
bool Arena::loadScenario(const std::string& path) {
  teamTable.clear();
  if (!LoadVm(path.c_str(), kSystemObject)) return false;
  currentScenarioVMF = path;
  if (!callScenario("getTitle", title)) title = kNoTitle;
  if (!callScenario("getDescription", description)) description = kNoDescription;
  int pointLimit = 0;
  int weightLimit = 0;
  // A scenario without limits passes 0 for each to MatchFacts rather than keeping the previous
  // scenario's values.
  if (!callScenario("getPointLimit", pointLimit, Need::kRequired)) {
    pointLimit = 0;
    ErrorLog::printError("Couldn't find function called getPointLimit() in scenario, the VSS will act weird!\n");
  }
  if (!callScenario("getWeightLimit", weightLimit, Need::kRequired)) {
    weightLimit = 0;
    ErrorLog::printError("Couldn't find function called getWeightLimit() in scenario, the VSS will act weird!\n");
  }
  MatchFacts::current().setPointWeightLimits(pointLimit, weightLimit);
  return true;
}

// The order matters. Tracks, portals and doors look up rooms by index, so rooms come first. Portal
// names must be enabled before addEnabledPortals filters by them, and doors come last because each
// takes a pointer to its portal.
void Arena::loadGeometry() {
  WorldHost* host = WorldHost::installed();
  std::string roomSelector;
  callScenario("getRoomSelectorString", roomSelector);
  std::string skyBox;
  if (callScenario("getSkyBoxName", skyBox) && host != nullptr) host->setSkybox(skyBox);
  // Without a host to translate it, the room code itself serves as the file name.
  for (const std::string& code : selectorTokens(roomSelector))
    loadRoom(host != nullptr ? host->getRoomModelName(code) : code, code);
  std::string trackSelector;
  callScenario("getTrackSelectorString", trackSelector);
  for (const std::string& file : selectorTokens(trackSelector)) loadTrackModel(file);
  std::string portalSelector;
  callScenario("getPortalSelectorString", portalSelector);
  for (const std::string& name : selectorTokens(portalSelector)) enablePortal(name);
  addEnabledPortals(kPortalsModel);
  addAdjacentDoors(kDoorsModel);
  std::string rail;
  if (!callScenario("getPreviewRail", rail)) rail.clear();
  // The event is sent even when the scenario names no rail; it then carries an empty string.
  EventDispatcher::addEvent(Event(EvSetCurrentPreviewRail, "", "", 0, 0, 0, 0, 0.0f, rail, 0, Event::kNoTime));
}

// Two results must agree: the script's return value and loadSucceeded. The member is set before
// the call and read after it, so a false stored there while the script runs fails the load even if
// the script returns true. A script without the method counts as success.
bool Arena::loadComponents() {
  loadSucceeded = true;
  bool result = true;
  if (!callScenario("loadComponents", result)) result = true;
  return result && loadSucceeded;
}

std::string Arena::getStatus() {
  std::string status;
  if (!callScenario("getStatus", status)) return kNoStatus;
  return status;
}

// A vehicle missing from the table reads as team 0.
int Arena::getTeam(ObjectID vehicle) const {
  auto found = teamTable.find(vehicle);
  return found != teamTable.end() ? found->second.team : 0;
}

// Sums the table's entries only, so vehicles without an entry add nothing, not even to team 0.
int Arena::teamPoints(int team) const {
  int sum = 0;
  for (const auto& entry : teamTable) {
    if (entry.second.team == team) sum += entry.second.points;
  }
  return sum;
}

int Arena::teamWeight(int team) const {
  int sum = 0;
  for (const auto& entry : teamTable) {
    if (entry.second.team == team) sum += entry.second.weight;
  }
  return sum;
}

// Gives null for an index out of range, including the -1 that the lookups return for "not found".
// The pointer goes into the vector and is invalid once another room is added.
Room* Arena::getRoom(int index) {
  if (index < 0 || index >= getRoomCount()) return nullptr;
  return &rooms[static_cast<size_t>(index)];
}

Portal* Arena::getPortal(int handle) {
  if (handle < 0 || handle >= getPortalCount()) return nullptr;
  return &portals[static_cast<size_t>(handle)];
}

// A file that fails to load adds neither a room nor a boundary, so the next room takes the index
// it would have had. Indices therefore follow the rooms loaded, not the codes in the selector.
void Arena::loadRoom(const std::string& file, const std::string& code) {
  graphics::Structure structure;
  if (!Parser::load(file, structure, 0)) return;  // the loader reported it
  structure.updateBounds();
  structure.placeAt(getPosition());
  structure.updateBox(false);
  structure.checkNonFlat();
  Room room(structure);
  room.setLetterCode(code);
  rooms.push_back(room);
  SegmentList boundary;
  // The boundary is built from the stored copy, after the push, so there is one entry for each
  // loaded room.
  SegmentList::fromGroup(rooms.back().getBoundary(), boundary);
  roomBoundaries.push_back(boundary);
}

void Arena::loadTrackModel(const std::string& file) {
  graphics::Structure structure;
  if (!Parser::load(file, structure, 0)) return;
  // Boxes as a room's, so that the track's own markers can be found.
  structure.updateBounds();
  structure.placeAt(getPosition());
  structure.updateBox(false);
  structure.checkNonFlat();
  // Where the track lies: the middle of its geometry, at the arena's place.
  math::Point min(kFar, kFar, kFar), max(-kFar, -kFar, -kFar);
  math::Point where = getPosition().point();
  structure.computeBounds(false, min, max);
  // The running minimum starts at 1000000 and the maximum at -1000000, so min.x stays above max.x
  // when the model has no geometry, and the arena's own position is used. Otherwise bounds of 10
  // to 30 in x add 20 to the arena's x.
  if (min.x <= max.x)
    where = where + math::Point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
  int room = roomContaining(where);
  // Only the hall track has a fallback: if its middle lies in no room, the hall room with the
  // highest index takes it. The condition on room ends the loop at the first match.
  if (room == -1 && file == kHallTrack) {
    for (int i = getRoomCount() - 1; i >= 0 && room == -1; --i) {
      if (rooms[static_cast<size_t>(i)].getLetterCode() == kHallRoom) room = i;
    }
  }
  // A track that belongs to no room is dropped, since culling and drawing reach tracks only
  // through their room.
  if (room == -1) return;
  // trackRooms and trackModels run in parallel: entry i of one belongs to entry i of the other, so
  // they must grow and be cleared together.
  trackRooms.push_back(room);
  trackModels.push_back(structure);
}

void Arena::addEnabledPortals(const std::string& file) {
  graphics::Structure structure;
  Parser::load(file, structure, 0);
  if (!parsePortalsFromGroup(structure.getTopGroup()))
    ErrorLog::printError("Arena::addEnabledPortals: addPortals() failed.\n");
}

// Walks the group tree and makes a portal from each model that has a nine-character name, two
// loaded rooms and an entry in enabledPortals. Bad names and unknown rooms are logged and skipped,
// while portals that are merely not enabled are skipped silently.
bool Arena::parsePortalsFromGroup(const graphics::Group& group) {
  for (const graphics::Model& model : group.getSubModels()) {
    const std::string& name = model.getName();
    if (name.size() != kPortalNameLength) {
      ErrorLog::printError(
          "Arena::parsePortalsFromGroup: modelname %s is not 9 characters long (expecting X_XX_XX_X format.)\n",
          name.c_str());
      continue;
    }
    const std::string room0 = firstRoomOf(name);
    const std::string room1 = secondRoomOf(name);
    ErrorLog::printInfo("Arena::parsePortalsFromGroup: tempRoom0 == %s, tempRoom1 == %s.\n", room0.c_str(),
                        room1.c_str());
    const int index0 = findRoomIndex(room0);
    const int index1 = findRoomIndex(room1);
    if (index0 == -1 || index1 == -1) {
      ErrorLog::printWarning(
          "Arena::parsePortalsFromGroup: modelname %s references an unknown room, either %s or %s (perhaps not "
          "loaded for this scenario?)\n",
          name.c_str(), room0.c_str(), room1.c_str());
      continue;
    }
    if (enabledPortals.empty()) {
      ErrorLog::printWarning(
          "Arena::parsePortalsFromGroup: No portals have been enabled.  The scenario should probably call "
          "enablePortal() at least once.\n");
      return false;
    }
    if (std::find(enabledPortals.begin(), enabledPortals.end(), name) == enabledPortals.end()) continue;
    // Taken before the push, the count equals the index the new portal will get: with 3 portals
    // present the handle is 3.
    const int handle = getPortalCount();
    Portal portal(model, index0, index1);
    portal.setOpen(true);
    portal.setName(name);
    portals.push_back(portal);
    // Both rooms receive the handle, so the visibility walk can cross the portal from either side.
    rooms[static_cast<size_t>(index0)].addPortalHandle(handle);
    rooms[static_cast<size_t>(index1)].addPortalHandle(handle);
  }
  for (const graphics::Group& sub : group.getSubGroups()) parsePortalsFromGroup(sub);
  return true;
}

void Arena::addAdjacentDoors(const std::string& file) {
  graphics::Structure structure;
  Parser::load(file, structure, 0);
  if (structure.getName() != kDoorsGroup) {
    ErrorLog::printError("Arena::addAdjacentDoors: %s: Top level groups isn't called %s.\n", file.c_str(),
                         kDoorsGroup);
    return;
  }
  for (const graphics::Group& group : structure.getTopGroup().getSubGroups()) addDoorFromGroup(group);
}

// A door needs only one of its two rooms to be loaded, whereas a portal needs both. A door at the
// edge of the loaded area is therefore made, but may have no portal.
void Arena::addDoorFromGroup(const graphics::Group& group) {
  const std::string& name = group.getName();
  if (name.size() != kPortalNameLength || (name[0] != 'P' && name[0] != 'R' && name[0] != 'U')) return;
  if (findRoomIndex(firstRoomOf(name)) == -1 && findRoomIndex(secondRoomOf(name)) == -1) return;
  auto door = std::make_unique<Door>();
  graphics::Structure model(group);
  model.updateBounds();
  door->addModel(model, nullptr);
  // The unique_ptr keeps ownership until the pool returns a nonzero id. On 0 the early return
  // destroys the door; otherwise release leaves the object to the pool, and clear deletes it by
  // id.
  const ObjectID id = RegisterVisible(door.get());
  if (id == 0) return;  // the pool reported it; the door is not made
  Door* registered = door.release();
  registered->setName(name);
  registered->setObjectID(id);
  Portal* portal = nullptr;
  // There is no break, so the last portal with the door's name wins, and null remains when none
  // matches. The pointer goes into the portals vector and holds only while that vector neither
  // grows nor is cleared.
  for (Portal& candidate : portals) {
    if (candidate.getName() == name) portal = &candidate;
  }
  registered->setPortal(portal);
  // The list stores a copy, so name, id and portal have to be set before this line.
  closedDoors.push_back(*registered);
}

// Where rooms overlap, the one loaded first wins. -1 means the point lies in no room.
int Arena::roomContaining(const math::Point& point) const {
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].isInShadow(point)) return static_cast<int>(i);
  }
  return -1;
}

int Arena::findRoomIndex(const std::string& name) const {
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].getName() == name) return static_cast<int>(i);
  }
  return -1;
}

bool Arena::isInsideArena(const math::Point& point) const {
  for (const SegmentList& boundary : roomBoundaries) {
    if (boundary.containsPoint(point)) return true;
  }
  return false;
}

// Only x and y are tested, so a point at any height above or below a track counts as on it.
bool Arena::isOnTrack(const math::Point& point) const {
  for (const graphics::Structure& track : trackModels) {
    if (track.getTopGroup().containsPoint2D(point.x, point.y)) return true;
  }
  return false;
}

// Rooms are searched before tracks, so a marker name present in both comes from the room.
bool Arena::findSpecial(const std::string& name, math::Box& out) const {
  for (const Room& room : rooms) {
    if (room.asGroup().findSpecialPoint(name, out, false)) return true;
  }
  // A track brings its own markers (start lines, a finish line).
  for (const graphics::Structure& track : trackModels) {
    if (track.getTopGroup().findSpecialPoint(name, out, false)) return true;
  }
  return false;
}

Door* Arena::findDoor(const std::string& name) {
  for (Door& door : closedDoors) {
    if (door.getName() == name) return &door;
  }
  return nullptr;
}

// Everything is hidden first, and the portal walk then shows what it reaches. Objects are located
// before that, ahead of any test by room.
void Arena::doVisibility() {
  LocFunctor locate(this);
  ObjectPool::forEachVisible(locate);
  BooleanVisFunctor hide(false);
  ObjectPool::forEachVisible(hide);
  for (Room& room : rooms) room.setVisible(false);
  if (lastCameraRoom >= getRoomCount()) lastCameraRoom = -1;  // a room of an earlier arena
  // The member camera still holds the view of the previous pass here, or the frozen view. Its room
  // is remembered as the fallback before the camera is replaced.
  const int frozenRoom = roomContaining(camera.point());
  if (frozenRoom != -1) lastCameraRoom = frozenRoom;
  int room = lastCameraRoom;
  const bool* freeze = namedFlags().find("freezeCam");
  // While freezeCam is set, the camera is not refreshed, so culling stays at the frozen view even
  // if the world's camera moves on.
  if (freeze == nullptr || !*freeze) {
    camera = World::getInstance()->getCamera();
    room = roomContaining(camera.point());
    // If the camera was in room 2 on the last pass and is now in no room, the walk still starts
    // from room 2.
    if (room == -1 && lastCameraRoom != -1) room = lastCameraRoom;
  }
  const ClipVolume volume(camera);
  // With no starting room there is nothing to walk from, so all rooms and objects are shown and
  // portal culling is skipped.
  if (room == -1) {
    for (Room& each : rooms) each.setVisible(true);
    BooleanVisFunctor show(true);
    ObjectPool::forEachVisible(show);
    return;
  }
  VisFunctor functor(this);
  mVisPath.clear();
  doVisForRoom(camera, volume, room, -1, functor);
}

// Shows room a, culls its contents against the volume and recurses through each open portal in
// view. The camera stays the same at every depth while the volume changes at each portal. A
// portalFrom of -1 marks the starting room.
void Arena::doVisForRoom(const Camera& from, const ClipVolume& volume, int a, int portalFrom, VisFunctor& functor) {
  if (flagSet("drawClipVolumes")) volume.draw(flagSet("fillClipVolumes") && portalFrom != -1);
  Room* room = getRoom(a);
  if (room == nullptr) return;
  room->setVisible(true);
  cullRoom(a, volume);
  cullTrackModels(a, volume);
  // These two members have to be set before the functor runs over the pool, because it works on
  // this arena and the nested calls overwrite them.
  clipVolume = volume;
  clippingRoom = a;
  ObjectPool::forEachVisible(functor);
  mVisPath.push_back(a);
  const std::vector<int> handles = room->getPortalHandles();  // rooms may not move while this runs
  // True only when the walk starts in the hall, not when the hall is reached through a portal.
  const bool hallTop = portalFrom == -1 && a == findRoomIndex(kHallRoom);
  for (int h : handles) {
    Portal* portal = getPortal(h);
    // Skipping portalFrom keeps the walk from turning straight back, and a closed portal blocks
    // sight.
    if (portal == nullptr || h == portalFrom || !portal->isOpen()) continue;
    const graphics::Model& model = portal->getShape();
    math::Point corners[4];
    // The quad count is tested first because quadCorners reads the first quad unchecked. The break
    // still reaches the pop_back below, so the path stays balanced.
    if (model.getNumQuads() != 1 || !quadCorners(model, corners)) {
      ErrorLog::printError("Arena::doVisForRoom: Invalid portal '%s' did not contain one and only one quad.\n",
                           model.getName().c_str());
      break;
    }
    const bool seen = volume.intersectsQuad(corners[0], corners[1], corners[2], corners[3]);
    // From the hall, these two portals also need the camera in front of their plane; being inside
    // the view volume is not enough.
    if (hallTop && (portal->getName() == kHallPortalToKN || portal->getName() == kHallPortalToTR)) {
      if (!Plane(corners[0], corners[1], corners[2]).isInFront(from.point())) continue;
    }
    if (!seen) continue;
    const int other = portal->getOtherRoom(a);
    // A room already on this path is never entered again: the recursion
    // ends even where portals see each other round a loop of rooms.
    if (std::find(mVisPath.begin(), mVisPath.end(), other) != mVisPath.end()) continue;
    // The next volume is built from the current one and the portal as seen from the camera, so
    // each step carries the limits on to the next room.
    doVisForRoom(from, ClipVolume(volume, *portal, from.point()), other, h, functor);
    // The nested call left its own volume and room behind. Restoring them means that the members
    // describe the starting room when the whole walk ends.
    clipVolume = volume;
    clippingRoom = a;
  }
  // Only the current path is barred, so after this the room may be entered again by another route,
  // with a different volume.
  mVisPath.pop_back();
}

void Arena::cullRoom(int room, const ClipVolume& volume) {
  if (Room* culled = getRoom(room)) volume.cullGroup(culled->asGroup(), false);
}

// Matches tracks to the room through the parallel trackRooms entry, so a track is culled with the
// same volume as its room.
void Arena::cullTrackModels(int room, const ClipVolume& volume) {
  for (size_t i = 0; i < trackModels.size(); ++i) {
    if (trackRooms[i] == room) volume.cullGroup(trackModels[i].getTopGroup(), false);
  }
}

void Arena::drawOpaque() {
  for (int i = 0; i < getRoomCount(); ++i) {
    // The light manager is told the room before anything is drawn, so the room and its tracks are
    // drawn under the same setting.
    LightManager::setCurrentRoom(i);
    rooms[static_cast<size_t>(i)].draw(getPosition());
    for (size_t t = 0; t < trackModels.size(); ++t) {
      if (trackRooms[t] == i) trackModels[t].draw();
    }
  }
}

// Only rooms are moved to the arena's position; track models keep the placement they got when
// loaded.
void Arena::updateCollisionArea() {
  for (Room& room : rooms) room.placeAt(getPosition());
}

void Arena::writeCollisionPolys() {
  GLUTFileOutputter* out = GLUTFileOutputter::getInstance();
  out->reopen();
  for (const Room& room : rooms) {
    const graphics::Group& boundary = room.getBoundary();
    // An explicit stack replaces recursion over the group tree. It holds pointers to groups owned
    // by the rooms, which must not change during the walk.
    std::vector<const graphics::Group*> pending{&boundary};
    while (!pending.empty()) {
      const graphics::Group* group = pending.back();
      pending.pop_back();
      for (const graphics::Model& model : group->getSubModels()) {
        const std::vector<math::Point>& vertices = model.getVertices();
        // Faces refer to vertices by index, so each one is passed with its model's vertex array
        // and the array's size.
        for (const auto& face : model.getTriangles()) out->outputCollisionPoly(face, vertices.data(), vertices.size());
        for (const auto& face : model.getQuads()) out->outputCollisionPoly(face, vertices.data(), vertices.size());
        for (const auto& face : model.getPolys()) out->outputCollisionPoly(face, vertices.data(), vertices.size());
      }
      for (const graphics::Group& sub : group->getSubGroups()) pending.push_back(&sub);
    }
  }
  out->endCollisionPolys();
}

void Arena::printInfo() const {
  ErrorLog::printError("Arena info:\n");
  ErrorLog::printError("portals = %d, rooms = %d, enabledPortals = %d, closedDoors = %d\n",
                       static_cast<int>(portals.size()), static_cast<int>(rooms.size()),
                       static_cast<int>(enabledPortals.size()), static_cast<int>(closedDoors.size()));
  clipVolume.print(0);
  // The figure printed as trackRoom is the number of entries in trackRooms, not a room index.
  ErrorLog::printError("clippingRoom = %d, currentScenarioVMF = %s, trackRoom %d\n", clippingRoom,
                       currentScenarioVMF.c_str(), static_cast<int>(trackRooms.size()));
}

void Arena::debugDraw() {
  for (const Room& room : rooms) room.getStructure().drawDebug();
}
