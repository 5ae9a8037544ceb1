#include "graphics/LightManager.h"

namespace LightManager {

void updateAll() {}
void assignLightsToRooms() {}

}  // namespace LightManager

namespace LightManager {
namespace {
bool sVertexLighting = true;
int sCurrentRoom = -1;
}  // namespace

void setCurrentRoom(int room) { sCurrentRoom = room; }
int getCurrentRoom() { return sCurrentRoom; }

bool isVertexLightingEnabled() { return sVertexLighting; }
void enableVertexLighting() { sVertexLighting = true; }
void disableVertexLighting() { sVertexLighting = false; }

}  // namespace LightManager
