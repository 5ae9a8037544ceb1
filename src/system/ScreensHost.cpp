/*
 * Holds the out-of-line definition of the screens interface's destructor.
 */
#include "system/ScreensHost.h"

ScreensHost::~ScreensHost() = default;
