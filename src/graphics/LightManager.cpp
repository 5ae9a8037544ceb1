#include "graphics/LightManager.h"

namespace LightManager {

void updateAll() {}
void assignLightsToRooms() {}

}  // namespace LightManager
