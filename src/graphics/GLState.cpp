#include "graphics/GLState.h"

void initGLState() {}
