/*
 * Gives the layout interface its destructor, defined once outside the header.
 */
#include "system/LayoutHost.h"

LayoutHost::~LayoutHost() = default;
