#include "graphics/TextureManager.h"

namespace TextureManager {

void init() {}
void cacheAll() {}
void uncacheAll() {}

}  // namespace TextureManager
