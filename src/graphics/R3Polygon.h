#ifndef QV_GRAPHICS_R3POLYGON_H
#define QV_GRAPHICS_R3POLYGON_H

// Two-dimensional geometry of faces and footprints: side tests, point in
// outline, separation by an edge line, segment intersection, and the
// collision of a footprint with a face or with another footprint, with a
// contact point and contact normals. Only x and y are used; z is carried
// along where a point is returned. Vertex arrays are a model's vertex
// positions, indexed by the faces.
#include "graphics/BasePoly.h"
#include "graphics/Footprint.h"
#include "util/Point.h"
#include "util/Vector.h"

namespace R3Polygon {

// The sign of (p - a) x (b - a): +1 when p lies right of the directed line
// a->b (with +X right and +Y up), -1 left (and for not a number), 0 on it.
// The value itself goes to *h when given.
int sideOf(const math::Point& p, const math::Point& a, const math::Point& b, float* h = nullptr);

bool footprintContains(const Footprint& footprint, float x, float y);
bool polyContains(const graphics::BasePoly& face, float x, float y, const math::Point* vertices);

// True when some edge line of the first shape has no corner of the second
// strictly on its inner side. The face tests presume a convex face.
bool footprintSeparatesPoly(const Footprint& footprint, const graphics::BasePoly& face,
                            const math::Point* vertices);
bool polySeparatesFootprint(const graphics::BasePoly& face, const Footprint& footprint,
                            const math::Point* vertices);
bool footprintSeparatesFootprint(const Footprint& first, const Footprint& second);
bool polySeparatesPoly(const graphics::BasePoly& first, const graphics::BasePoly& second,
                       const math::Point* vertices);

// Segments a-b and c-d: the crossing point (z 0) when they cross, end points
// included; false when they do not or are parallel.
bool intersectSegments(const math::Point& a, const math::Point& b, const math::Point& c, const math::Point& d,
                       math::Point& out);

// The unit contact normal from the crossed edges: the right normals of the
// face edges (or, preferring the footprint, the left normals of its edges).
void polyContactNormal(bool preferFootprint, const Footprint& footprint, const graphics::BasePoly& face,
                       const math::Point* vertices, math::Vector& out);
void footprintContactNormal(bool preferFirst, const Footprint& first, const Footprint& second, math::Vector& out);

// The footprint against a face: on a collision one contact is added to the
// footprint's targets.
bool collideWith(Footprint& footprint, const graphics::BasePoly& face, const math::Point* vertices);
// Two footprints: the contact point is stored in both contact targets and
// each gets its own normal (assigned, not added; the contact counts stay).
bool CollideWith(const Footprint& a, const Footprint& b);

}  // namespace R3Polygon

#endif
