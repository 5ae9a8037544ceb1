#include "graphics/GraphicsTick.h"
