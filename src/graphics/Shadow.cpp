/*
 * Holds the switch shared by all shadow drawers, initially on.
 */
#include "graphics/Shadow.h"

bool Shadow::sEnabled = true;
