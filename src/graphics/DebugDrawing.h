#ifndef QV_GRAPHICS_DEBUGDRAWING_H
#define QV_GRAPHICS_DEBUGDRAWING_H

#include "graphics/DebugBox.h"
#include "graphics/DebugVector.h"
#include "util/Box.h"
#include "util/Color.h"
#include "util/Point.h"
#include "util/Position.h"
#include "util/Vector.h"

#include <string>
#include <vector>

// The debug drawings of the scene: queued arrows and boxes that live a
// number of frames, arrows kept by label, and the wire drawing of an
// oriented box. The frame drawer draws the queues when its switches are on
// and expires them at the end of every frame whatever the switches say.

void addDebugVector(const math::Point& base, const math::Vector& vector, const Color& color, int frames);
// Untextured, every queued arrow in order.
void drawDebugVectors();
// Counts a frame off every queued arrow and drops those without one left.
void expireDebugVectors();
const std::vector<DebugVector>& getDebugVectors();

// Moves the arrow of the label, or adds one; these never expire.
void setNamedDebugVector(const std::string& label, const math::Position& position);
void drawNamedDebugVectors();
const std::vector<DebugVector>& getNamedDebugVectors();

void addDebugBox(const math::Box& box, const Color& color, int frames);
void drawDebugBoxes();
void expireDebugBoxes();
const std::vector<DebugBox>& getDebugBoxes();

// The box's footprint through its centre, with a tick outward at the middle
// of each side and one from the centre to the front, in the colour (red,
// green and blue). Blending and the depth test are left off, texturing on.
void drawBoundingBox(const math::Box& box, const Color& color);

#endif
