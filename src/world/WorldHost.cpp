/*
 * Anchors the host interface by defining its virtual destructor out of line.
 */
#include "world/WorldHost.h"

WorldHost::~WorldHost() = default;
