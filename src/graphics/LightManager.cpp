/*
 * Computes vertex and face colours on the CPU from the lights of one room, the ambient and the
 * current colour, all kept in a single State that the functions share. Registered handles lead to
 * records in a list, and assignLightsToRooms copies the enabled ones into the per-room lists that
 * the lighting reads. That must have run before prepareLightsForModel, which in turn must run
 * before lightVertices or lightFaces. Those two go through function pointers, so switching
 * lighting off swaps in versions that write the plain current colour.
 */
#include "graphics/LightManager.h"

#include "graphics/GLState.h"
#include "graphics/LightHandle.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "graphics/WorldLink.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace LightManager {

namespace {

const char* const kSource = "LightManager";
constexpr int kChannels = 4;
constexpr int kColorChannels = 3;  // lighting uses red, green and blue

// The lights of one list, held as copies and split by kind because each kind has its own formula.
// The counts are what the first pass of assignLightsToRooms expects the vectors to reach.
struct RoomLights {
  std::vector<LightRecord> positional;
  std::vector<LightRecord> directional;
  int positionalCount = 0;
  int directionalCount = 0;
};

using LightFn = void (*)(const float*, const float*, float*, int);
using FaceFn = void (*)(const float*, graphics::TriStruct*, graphics::QuadStruct*, graphics::PolyStruct*, int, int,
                        int);

struct State {
  // A std::list keeps a record at a fixed address while others come and go; handles hold plain
  // pointers to records, which a growing vector would break.
  std::list<LightRecord> lights;
  std::vector<LightHandle*> handles;
  float ambient[kChannels] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<float> ambientStack;
  float currentColor[kChannels] = {0.0f, 0.0f, 0.0f, 0.0f};
  int currentRoom = -1;
  int currentList = 0;
  bool roomForced = false;
  int forcedRoom = -1;
  // The lists of the last assignLightsToRooms; the vectors are kept from
  // frame to frame so that rebuilding them allocates nothing once warm.
  std::vector<RoomLights> rooms;
  // How many entries of rooms are in use. The vector never shrinks, so entries past this number
  // are left from an earlier, larger arena and must not be read. It is 0 until the first
  // assignLightsToRooms.
  int numLists = 0;
  LightFn lightVertices = nullptr;
  FaceFn lightFaces = nullptr;
  bool ambientRead = false;
};

void litVertices(const float*, const float*, float*, int);
void litFaces(const float*, graphics::TriStruct*, graphics::QuadStruct*, graphics::PolyStruct*, int, int, int);
void unlitVertices(const float*, const float*, float*, int);
void unlitFaces(const float*, graphics::TriStruct*, graphics::QuadStruct*, graphics::PolyStruct*, int, int, int);

State& state() {
  static State s = [] {
    State made;
    made.lightVertices = litVertices;
    made.lightFaces = litFaces;
    return made;
  }();
  return s;
}

float setting(const char* key) { return util::RegistryMap::lookup(key).getFloat(); }

// The ambient of the settings, read once when first needed.
void readAmbientSettings() {
  State& s = state();
  if (s.ambientRead) return;
  s.ambientRead = true;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  if (util::RegistryMap::lookup("user/rodevedod/world/ambientR").exists()) {
    r = setting("user/rodevedod/world/ambientR");
    g = setting("user/rodevedod/world/ambientG");
    b = setting("user/rodevedod/world/ambientB");
  } else if (util::RegistryMap::lookup("user/rodevedod/world/ambient").exists()) {
    r = g = b = setting("user/rodevedod/world/ambient");
  }
  s.ambient[0] = r;
  s.ambient[1] = g;
  s.ambient[2] = b;
  s.ambient[3] = 0.0f;
}

// Caps from above only: 1.4 becomes 1, not a number becomes 1 as well, and a negative value passes
// unchanged.
float capped(float value) { return value > 1.0f || std::isnan(value) ? 1.0f : value; }

// Null when the selected room has no list, as before the first assignLightsToRooms or for a room
// number past the arena's; litColor then uses the ambient alone.
const RoomLights* currentLights() {
  const State& s = state();
  if (s.currentList < 0 || s.currentList >= s.numLists) return nullptr;
  return &s.rooms[static_cast<size_t>(s.currentList)];
}

// The lit colour of one vertex (position v, normal n, both in the model's
// frame) under the current room's lights.
void litColor(const float* v, const float* n, const RoomLights* room, float* out) {
  const State& s = state();
  // The current colour acts as the surface colour, and each light adds surface times intensity
  // times light colour. Red 0.5 at intensity 0.5 under a light of red 2 gives 0.5; an ambient red
  // of 0.2 adds 0.1, which makes 0.6.
  const float* m = s.currentColor;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  if (room != nullptr) {
    for (size_t i = room->positional.size(); i-- > 0;) {
      const LightRecord& light = room->positional[i];
      const float dx = v[0] - light.objectPosition[0];
      const float dy = v[1] - light.objectPosition[1];
      const float dz = v[2] - light.objectPosition[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      const float k = 1.0f / std::sqrt(d2);
      // The cosine between the normal and the way to the light, for a normal of length 1. The
      // difference points from the light to the vertex, hence the minus sign: a light straight
      // above an upward normal gives 1, one behind the surface a negative value that is skipped
      // below.
      float intensity = -(k * dx * n[0] + k * dy * n[1] + k * dz * n[2]);
      // A vertex on the light itself (d2 = 0) gives not a number: no light.
      if (!(intensity > 0.0f)) continue;
      // Inverse-square falloff scaled by the attenuation: with 0.03, a light 10 units away is
      // divided by 100 * 0.03 = 3, while at 2 units the divisor is 0.12 and the light grows over
      // eightfold. The cap at the end bounds the sum.
      if (light.attenuated) intensity /= d2 * light.attenuation;
      r += m[0] * intensity * light.color[0];
      g += m[1] * intensity * light.color[1];
      b += m[2] * intensity * light.color[2];
    }
    for (size_t i = room->directional.size(); i-- > 0;) {
      const LightRecord& light = room->directional[i];
      const float intensity =
          light.objectDirection[0] * n[0] + light.objectDirection[1] * n[1] + light.objectDirection[2] * n[2];
      if (!(intensity > 0.0f)) continue;
      r += m[0] * intensity * light.color[0];
      g += m[1] * intensity * light.color[1];
      b += m[2] * intensity * light.color[2];
    }
  }
  r += m[0] * s.ambient[0];
  g += m[1] * s.ambient[1];
  b += m[2] * s.ambient[2];
  out[0] = capped(r);
  out[1] = capped(g);
  out[2] = capped(b);
  out[3] = m[3];
}

void litVertices(const float* positions, const float* normals, float* colors, int count) {
  readAmbientSettings();
  const RoomLights* room = currentLights();
  for (int i = 0; i < count; ++i) litColor(positions + 3 * i, normals + 3 * i, room, colors + kChannels * i);
}

template <class Face>
void litFaceList(const float* positions, Face* faces, int count, const RoomLights* room) {
  for (int i = 0; i < count; ++i) {
    Face& face = faces[i];
    // One colour serves the whole face, taken at its first corner with the face normal. A face
    // without indices has no such corner and keeps the colour it had.
    if (face.getNumIndices() <= 0) continue;
    litColor(positions + 3 * face.mIndices[0], face.mNormal, room, face.mColor);
  }
}

void litFaces(const float* positions, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
              graphics::PolyStruct* polygons, int numTriangles, int numQuads, int numPolygons) {
  readAmbientSettings();
  const RoomLights* room = currentLights();
  litFaceList(positions, triangles, numTriangles, room);
  litFaceList(positions, quads, numQuads, room);
  litFaceList(positions, polygons, numPolygons, room);
}

void unlitVertices(const float*, const float*, float* colors, int count) {
  const float* m = state().currentColor;
  for (int i = 0; i < count; ++i) std::copy(m, m + kChannels, colors + kChannels * i);
}

template <class Face>
void unlitFaceList(Face* faces, int count) {
  const float* m = state().currentColor;
  for (int i = 0; i < count; ++i) std::copy(m, m + kChannels, faces[i].mColor);
}

void unlitFaces(const float*, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
                graphics::PolyStruct* polygons, int numTriangles, int numQuads, int numPolygons) {
  unlitFaceList(triangles, numTriangles);
  unlitFaceList(quads, numQuads);
  unlitFaceList(polygons, numPolygons);
}

// Whether the handle's light belongs in a list, and which.
bool listOf(LightHandle* handle, int numLists, int& list) {
  // A light in no room reports -1 and lands in list 0; room 4 lands in list 5. The list is written
  // even when the answer is false.
  list = handle->getRoom() + 1;
  const LightRecord* record = handle->getRecord();
  return list >= 0 && list < numLists && record != nullptr && record->enabled;
}

LightRecord* recordAt(int index) {
  State& s = state();
  if (index < 0 || index >= static_cast<int>(s.lights.size())) return nullptr;
  auto it = s.lights.begin();
  std::advance(it, index);
  return &*it;
}

}  // namespace

// Appends a record and returns its address, which stays good until unregisterHandle drops the last
// holder. The ambient is not kept in the record: it goes into the shared ambient, and removing the
// light does not take it back out.
LightRecord* createLight(const float ambient[4], const float color[4], const float vector[3], bool directional,
                         bool attenuated, float attenuation) {
  readAmbientSettings();
  addToAmbient(ambient[0], ambient[1], ambient[2], ambient[3]);
  LightRecord record;
  std::copy(color, color + kChannels, record.color);
  if (directional) {
    const float length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
    // The vector given is the way the light shines; the record keeps the opposite at length 1, so
    // (0, 0, -2) becomes (0, 0, 1).
    for (int i = 0; i < 3; ++i) record.direction[i] = -vector[i] / length;
  } else {
    std::copy(vector, vector + 3, record.position);
  }
  record.directional = directional ? 1 : 0;
  record.attenuated = attenuated ? 1 : 0;
  record.attenuation = attenuation;
  record.enabled = true;
  record.holders = 0;
  State& s = state();
  s.lights.push_back(record);
  return &s.lights.back();
}

void registerHandle(LightHandle* handle) { state().handles.push_back(handle); }

void unregisterHandle(LightHandle* handle) {
  State& s = state();
  s.handles.erase(std::remove(s.handles.begin(), s.handles.end(), handle), s.handles.end());
  LightRecord* record = handle->getRecord();
  if (record == nullptr) return;
  // Records are matched by address, as two lights may have equal contents. createLight starts with
  // no holders, so a handle that keeps a record must have counted itself before it is taken off
  // here.
  if (--record->holders <= 0) s.lights.remove_if([record](const LightRecord& r) { return &r == record; });
}

void updateAll() {
  // By index: a handle may be made or destroyed while the others update.
  State& s = state();
  for (size_t i = 0; i < s.handles.size(); ++i) s.handles[i]->update();
}

void assignLightsToRooms() {
  State& s = state();
  graphics::WorldLink* world = graphics::WorldLink::installed();
  int numLists = 1;
  // One list per room plus list 0; without an arena only list 0 is made, and lights that still
  // report a room are left out.
  if (world != nullptr && world->hasArena()) numLists = std::max(world->getNumRooms(), 0) + 1;
  if (static_cast<int>(s.rooms.size()) < numLists) s.rooms.resize(static_cast<size_t>(numLists));
  for (int i = 0; i < numLists; ++i) {
    RoomLights& room = s.rooms[static_cast<size_t>(i)];
    room.positional.clear();
    room.directional.clear();
    room.positionalCount = 0;
    room.directionalCount = 0;
  }
  // The first pass counts what each list will get, so that the vectors can be sized before the
  // second fills them. Both ask listOf, whose answers must not change in between, or the check at
  // the end reports it.
  int list = 0;
  for (LightHandle* handle : s.handles) {
    if (!listOf(handle, numLists, list)) continue;
    RoomLights& room = s.rooms[static_cast<size_t>(list)];
    ++(handle->getRecord()->directional ? room.directionalCount : room.positionalCount);
  }
  for (int i = 0; i < numLists; ++i) {
    RoomLights& room = s.rooms[static_cast<size_t>(i)];
    room.positional.reserve(static_cast<size_t>(room.positionalCount));
    room.directional.reserve(static_cast<size_t>(room.directionalCount));
  }
  s.numLists = numLists;
  for (LightHandle* handle : s.handles) {
    if (!listOf(handle, numLists, list)) continue;
    RoomLights& room = s.rooms[static_cast<size_t>(list)];
    std::vector<LightRecord>& array = handle->getRecord()->directional ? room.directional : room.positional;
    // The list gets a copy, so a later toggleLight or setLightPosition shows only after the next
    // assignLightsToRooms. Two handles sharing a record each enter it.
    array.push_back(*handle->getRecord());
    // The handle's colour replaces the record's, since handles sharing one record may differ in
    // colour, for instance through colour keys.
    std::copy(handle->getColor(), handle->getColor() + kChannels, array.back().color);
  }
  for (int i = 0; i < numLists; ++i) {
    const RoomLights& room = s.rooms[static_cast<size_t>(i)];
    if (static_cast<int>(room.positional.size()) != room.positionalCount) ErrorLog::suspend(kSource, __LINE__, "false");
    if (static_cast<int>(room.directional.size()) != room.directionalCount) {
      ErrorLog::suspend(kSource, __LINE__, "false");
    }
  }
}

bool isLightOn(int index) {
  const LightRecord* record = recordAt(index);
  return record != nullptr && record->enabled;
}

void toggleLight(int index) {
  LightRecord* record = recordAt(index);
  if (record != nullptr) record->enabled = !record->enabled;
}

void setLightPosition(int lightOffset, float x, float y, float z) {
  if (!(lightOffset >= 0)) ErrorLog::suspend(kSource, __LINE__, "lightOffset >= 0");
  if (!(lightOffset < static_cast<int>(state().lights.size()))) {
    ErrorLog::suspend(kSource, __LINE__, "lightOffset < static_cast<int>(lights.size())");
  }
  LightRecord* record = recordAt(lightOffset);
  if (record == nullptr) return;
  record->position[0] = x;
  record->position[1] = y;
  record->position[2] = z;
}

int getNumLights() { return static_cast<int>(state().lights.size()); }
int getNumHandles() { return static_cast<int>(state().handles.size()); }

void setCurrentRoom(int room) {
  state().currentRoom = room;
  state().currentList = room + 1;
}

int getCurrentRoom() { return state().currentRoom; }

void setForcedRoom(bool forced, int room) {
  state().roomForced = forced;
  state().forcedRoom = room;
}

bool getForcedRoom(int& room) {
  if (!state().roomForced) return false;
  room = state().forcedRoom;
  return true;
}

int getNumRoomLists() { return state().numLists; }

void setAmbient(float r, float g, float b, float a) {
  // The settings are loaded first although the values are replaced at once: otherwise the next
  // reader would load them over the ambient set here.
  readAmbientSettings();
  float* ambient = state().ambient;
  ambient[0] = r;
  ambient[1] = g;
  ambient[2] = b;
  ambient[3] = a;
}

const float* getAmbient() {
  readAmbientSettings();
  return state().ambient;
}

void addToAmbient(float r, float g, float b, float a) {
  readAmbientSettings();
  float* ambient = state().ambient;
  const float add[kChannels] = {r, g, b, a};
  // Because of the cap, adding a light's ambient and then its negative need not restore the old
  // value: 0.8 + 0.5 gives 1, and 1 - 0.5 gives 0.5. pushAmbient and popAmbient do restore it.
  for (int i = 0; i < kChannels; ++i) ambient[i] = capped(ambient[i] + add[i]);
}

void pushAmbient() {
  readAmbientSettings();
  State& s = state();
  s.ambientStack.insert(s.ambientStack.end(), s.ambient, s.ambient + kChannels);
}

void popAmbient() {
  readAmbientSettings();
  State& s = state();
  if (s.ambientStack.size() < static_cast<size_t>(kChannels)) {
    ErrorLog::printError("Ambient light stack underflow in LightManager::popAmbient.\n");
    return;
  }
  for (int i = kChannels; i-- > 0;) {
    s.ambient[i] = s.ambientStack.back();
    s.ambientStack.pop_back();
  }
}

void resetAmbient() {
  State& s = state();
  s.ambientRead = false;
  s.ambientStack.clear();
}

void setCurrentColor(const Color& color) {
  float* m = state().currentColor;
  m[0] = color.getRed() * Color::kByteToFloat;
  m[1] = color.getGreen() * Color::kByteToFloat;
  m[2] = color.getBlue() * Color::kByteToFloat;
  m[3] = color.getAlpha() * Color::kByteToFloat;
}

const float* getCurrentColor() { return state().currentColor; }

void enableVertexLighting() {
  state().lightVertices = litVertices;
  state().lightFaces = litFaces;
}

void disableVertexLighting() {
  state().lightVertices = unlitVertices;
  state().lightFaces = unlitFaces;
}

bool isVertexLightingEnabled() { return state().lightVertices == litVertices; }

// Uses the inverse of the camera matrix combined with the model matrix. The results go into the
// current room's copies, not the shared records, so the next model overwrites them and this must
// be called again for each model.
void prepareLightsForModel(const math::Matrix4& modelMatrix) {
  math::Matrix4 m = getCameraMatrix();
  m.multiply(modelMatrix);
  m.invert();
  State& s = state();
  if (s.currentList < 0 || s.currentList >= s.numLists) return;
  RoomLights& room = s.rooms[static_cast<size_t>(s.currentList)];
  for (std::vector<LightRecord>* array : {&room.positional, &room.directional}) {
    for (LightRecord& light : *array) {
      math::XyzSet p(light.position[0], light.position[1], light.position[2]);
      // A position is turned and then shifted; a direction, further down, is only turned, as it
      // has no place.
      m.rotateVector(p);
      m.translatePoint(p);
      light.objectPosition[0] = p.x;
      light.objectPosition[1] = p.y;
      light.objectPosition[2] = p.z;
      math::XyzSet d(light.direction[0], light.direction[1], light.direction[2]);
      m.rotateVector(d);
      // A scaled frame (a model drawn at GUI size, say) scales the turned
      // direction too; only its direction may weigh the normals.
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (length > 0.0f && std::isfinite(length)) d.set(d.x / length, d.y / length, d.z / length);
      light.objectDirection[0] = d.x;
      light.objectDirection[1] = d.y;
      light.objectDirection[2] = d.z;
    }
  }
}

void lightVertices(const float* positions, const float* normals, float* colors, int count) {
  state().lightVertices(positions, normals, colors, count);
}

void lightFaces(const float* positions, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
                graphics::PolyStruct* polygons, int numTriangles, int numQuads, int numPolygons) {
  state().lightFaces(positions, triangles, quads, polygons, numTriangles, numQuads, numPolygons);
}

void getCurrentRoomLights(int& numPositional, int& numDirectional, const LightRecord*& positional,
                          const LightRecord*& directional) {
  const RoomLights* room = currentLights();
  if (room == nullptr) {
    numPositional = 0;
    numDirectional = 0;
    positional = nullptr;
    directional = nullptr;
    return;
  }
  numPositional = static_cast<int>(room->positional.size());
  numDirectional = static_cast<int>(room->directional.size());
  // Both arrays belong to the room's lists, so the pointers hold only until the next
  // assignLightsToRooms.
  positional = room->positional.data();
  directional = room->directional.data();
}

}  // namespace LightManager
