#ifndef QV_GRAPHICS_LIGHTMANAGER_H
#define QV_GRAPHICS_LIGHTMANAGER_H

// The lights of all loaded models and the software lighting of vertices and
// faces. GL lighting is never used: drawing selects a room, the material
// sets the current colour, prepareLightsForModel brings that room's lights
// into the model's frame once per model, and lightVertices or lightFaces
// write the colours the model is drawn with.
//
// Records are shared by the light handles that hold them and go with their
// last holder. Every handle is registered; each frame updateAll lets them
// copy their world position and room into their records, and
// assignLightsToRooms rebuilds the per-room light lists (list 0 holds the
// lights in no room, list r + 1 those of room r).
//
// The ambient colour comes from the settings "user/rodevedod/world/ambientR",
// "...ambientG", "...ambientB" or, without the first, the grey
// "user/rodevedod/world/ambient", read when the ambient is first needed.
#include "graphics/LightRecord.h"
#include "util/Color.h"
#include "util/Matrix4.h"

class LightHandle;

namespace graphics {
class TriStruct;
class QuadStruct;
class PolyStruct;
}  // namespace graphics

namespace LightManager {

// Records and handles.
LightRecord* createLight(const float ambient[4], const float color[4], const float vector[3], bool directional,
                         bool attenuated, float attenuation);
void registerHandle(LightHandle* handle);
// Removes the handle from the registry and takes it off its record, which
// goes when no holder is left.
void unregisterHandle(LightHandle* handle);
void updateAll();
void assignLightsToRooms();
// By place in the list of records.
bool isLightOn(int index);
void toggleLight(int index);
void setLightPosition(int lightOffset, float x, float y, float z);
int getNumLights();
int getNumHandles();

// Rooms.
void setCurrentRoom(int room);
int getCurrentRoom();
void setForcedRoom(bool forced, int room);
bool getForcedRoom(int& room);
// The number of per-room lists made by the last assignLightsToRooms.
int getNumRoomLists();

// Ambient.
void setAmbient(float r, float g, float b, float a);
const float* getAmbient();
void addToAmbient(float r, float g, float b, float a);
void pushAmbient();
void popAmbient();
// The settings are read again when the ambient is next needed.
void resetAmbient();

// Lighting.
void setCurrentColor(const Color& color);
const float* getCurrentColor();
void enableVertexLighting();
void disableVertexLighting();
bool isVertexLightingEnabled();
void prepareLightsForModel(const math::Matrix4& modelMatrix);
// Positions and normals: three floats per vertex; colours: four.
void lightVertices(const float* positions, const float* normals, float* colors, int count);
void lightFaces(const float* positions, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
                graphics::PolyStruct* polygons, int numTriangles, int numQuads, int numPolygons);
// The current room's positional and directional lights; outside the lists
// both counts are 0 and both arrays null.
void getCurrentRoomLights(int& numPositional, int& numDirectional, const LightRecord*& positional,
                          const LightRecord*& directional);

}  // namespace LightManager

#endif
