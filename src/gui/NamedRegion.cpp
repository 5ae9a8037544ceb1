/*
 * Gives each root its own region, held by counted pointer.
 */
#include "gui/NamedRegion.h"

NamedRegion::NamedRegion(bool mouseRoot) : mRegion(new ScreenRegion), mMouseRoot(mouseRoot) {}

NamedRegion::~NamedRegion() = default;
