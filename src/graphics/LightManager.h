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
// Selects the per-room light list used while drawing; -1 and -2 (no room)
// select none.
void setCurrentRoom(int room);
int getCurrentRoom();

}  // namespace LightManager

#endif
