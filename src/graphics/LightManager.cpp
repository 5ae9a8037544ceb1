#include "graphics/LightManager.h"

namespace LightManager {

void updateAll() {}
void assignLightsToRooms() {}

}  // namespace LightManager

namespace LightManager {
namespace {
bool sVertexLighting = true;
}

bool isVertexLightingEnabled() { return sVertexLighting; }
void enableVertexLighting() { sVertexLighting = true; }
void disableVertexLighting() { sVertexLighting = false; }

}  // namespace LightManager
