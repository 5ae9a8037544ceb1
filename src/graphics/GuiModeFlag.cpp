/*
 * Gives the header's extern flag its single definition; a second would break linking.
 */
#include "graphics/GuiModeFlag.h"

bool guiModeActive = false;
