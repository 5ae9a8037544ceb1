#ifndef QV_GRAPHICS_LIGHTMANAGER_H
#define QV_GRAPHICS_LIGHTMANAGER_H

// Least form of the light manager: the frame loop's two calls, with no
// lights registered yet, and the switch of vertex lighting.
namespace LightManager {

void updateAll();
void assignLightsToRooms();
bool isVertexLightingEnabled();
void enableVertexLighting();
void disableVertexLighting();

}  // namespace LightManager

#endif
