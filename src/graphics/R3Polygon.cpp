/*
 * Decides from x and y whether footprints and faces overlap, and works out a contact point and
 * normal where they do. Everything rests on sideOf: containment asks for the same side along the
 * whole outline, and separation looks for an edge line with nothing of the other shape on its
 * inner side. Both collision functions test separation in both directions first, then count the
 * corners lying inside the other shape, and the counts choose the contact rule. Normals are summed
 * from the edges that intersectSegments finds crossing, and results go out through the footprints'
 * contact targets.
 */
#include "graphics/R3Polygon.h"

#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"

namespace R3Polygon {

namespace {

const char* const kSource = "R3Polygon";
// Below this |determinant| two segments count as parallel.
constexpr float kParallelLimit = 0.00001f;
// A sum of edge normals shorter than this (squared) is taken as none.
constexpr float kMinNormalSquared = 0.000001f;
// The shift in x of the debug copies of two footprints that overlap without
// a corner inside either.
constexpr float kDebugShift = 3.0f;
const math::Vector kDebugColour(0.4f, 0.5f, 1.0f);
constexpr float kDebugWidth = 1.0f;

const math::Point& corner(const graphics::BasePoly& face, int i, const math::Point* vertices) {
  return vertices[face.getIndex(i)];
}

// The reference side of a face's edge i: where its next-but-one corner lies.
int faceReferenceSide(const graphics::BasePoly& face, int first, const math::Point* vertices) {
  const int n = face.getNumIndices();
  // The remainders wrap past the last corner: for edge 3 of a four-cornered face, corner 1 is
  // tested against the line from corner 3 to corner 0.
  const int side = sideOf(corner(face, (first + 2) % n, vertices), corner(face, first, vertices),
                          corner(face, (first + 1) % n, vertices));
  // Three corners in one line give no inner side to compare with.
  if (side == 0) ErrorLog::suspend(kSource, __LINE__, "side != 0");
  return side;
}

int footprintReferenceSide(const Footprint& footprint) {
  return sideOf(footprint.getPoint(2), footprint.getPoint(0), footprint.getPoint(1));
}

// Whether no footprint corner lies on the side of the line a->b.
bool noCornerOnSide(const Footprint& footprint, const math::Point& a, const math::Point& b, int side) {
  for (int k = 0; k < Footprint::kCornerCount; ++k) {
    if (sideOf(footprint.getPoint(k), a, b) == side) return false;
  }
  return true;
}

bool noVertexOnSide(const graphics::BasePoly& face, const math::Point* vertices, const math::Point& a,
                    const math::Point& b, int side) {
  const int n = face.getNumIndices();
  for (int i = 0; i < n; ++i) {
    if (sideOf(corner(face, i, vertices), a, b) == side) return false;
  }
  return true;
}

// The callers pass only edges that intersectSegments has found crossing. An edge of no length has
// determinant 0 and is turned away there, so there is a length to divide by.
math::Vector unitNormal(float x, float y) {
  math::Vector v(x, y, 0.0f);
  v.normalize();
  return v;
}

// Takes the preferred sum unless it has cancelled out, and then the other one reversed. Crossing
// two opposite edges does that: (1,0) and (-1,0) add up to nothing. The limit is on the squared
// length, so it stands for a length of 0.001.
void chooseNormal(bool preferFirst, const math::Vector& a, const math::Vector& b, math::Vector& out) {
  if (preferFirst) {
    out = a.lengthSquared() >= kMinNormalSquared ? a : b.negate();
  } else {
    out = b.lengthSquared() >= kMinNormalSquared ? b : a.negate();
  }
  // When no edges crossed, both sums are zero and a zero vector arrives here.
  out.normalizeSafe();
}

math::Point midpoint(const math::Point& a, const math::Point& b) { return math::Point((a + b) / 2.0f); }

math::Point cornerSum(const Footprint& footprint) {
  math::Point sum;
  for (int k = 0; k < Footprint::kCornerCount; ++k) sum += footprint.getPoint(k);
  return sum;
}

void writeShifted(const Footprint& footprint) {
  Footprint shifted(footprint);
  for (int k = 0; k < Footprint::kPointCount; ++k) shifted.getPoint(k).x += kDebugShift;
  GLUTFileOutputter::getInstance()->outputBox(shifted, kDebugColour, kDebugWidth);
}

// The footprints are const, but their targets are reached through pointers and can be written. A
// null target is skipped; any earlier value in a target is overwritten.
void store(const Footprint& footprint, const math::Point& contact, const math::Vector& normal) {
  if (footprint.getContactSum() != nullptr) *footprint.getContactSum() = contact;
  if (footprint.getNormalSum() != nullptr) *footprint.getNormalSum() = normal;
}

}  // namespace

int sideOf(const math::Point& p, const math::Point& a, const math::Point& b, float* h) {
  // For a = (0,0), b = (2,0) and p = (1,1) this gives 1*0 - 2*1 = -2, so p is on the left. The
  // size is the distance from the line times the length of a-b, here 1 times 2.
  const float value = (p.x - a.x) * (b.y - a.y) - (b.x - a.x) * (p.y - a.y);
  if (h != nullptr) *h = value;
  if (value > 0.0f) return 1;
  if (value == 0.0f) return 0;
  return -1;  // negative or not a number
}

// The point is inside when it lies on the same side of all the edges, so either winding works. A
// point on an edge of a proper outline gets 0 there and a nonzero side elsewhere, and so counts as
// outside.
bool footprintContains(const Footprint& footprint, float x, float y) {
  const math::Point p(x, y, 0.0f);
  const int side = sideOf(p, footprint.getPoint(3), footprint.getPoint(0));
  for (int k = 1; k < Footprint::kCornerCount; ++k) {
    if (sideOf(p, footprint.getPoint(k - 1), footprint.getPoint(k)) != side) return false;
  }
  return true;
}

bool polyContains(const graphics::BasePoly& face, float x, float y, const math::Point* vertices) {
  const int n = face.getNumIndices();
  // Without corners, the closing edge below would ask for index -1.
  if (n <= 0) return false;
  const math::Point p(x, y, 0.0f);
  const int side = sideOf(p, corner(face, n - 1, vertices), corner(face, 0, vertices));
  for (int k = 1; k < n; ++k) {
    if (sideOf(p, corner(face, k - 1, vertices), corner(face, k, vertices)) != side) return false;
  }
  return true;
}

// Only the footprint's own edges are tried as separating lines. The dividing line may be an edge
// of the face instead, so a full answer needs polySeparatesFootprint as well.
bool footprintSeparatesPoly(const Footprint& footprint, const graphics::BasePoly& face,
                            const math::Point* vertices) {
  const int side = footprintReferenceSide(footprint);
  for (int k = 0; k < Footprint::kCornerCount; ++k) {
    // Corners on the line do not count as inside: a footprint ending at x = 2 and a face starting
    // at x = 2 are separate. For the last edge, k + 1 equals kCornerCount, so that point must
    // repeat corner 0.
    if (noVertexOnSide(face, vertices, footprint.getPoint(k), footprint.getPoint(k + 1), side)) return true;
  }
  return false;
}

bool polySeparatesFootprint(const graphics::BasePoly& face, const Footprint& footprint,
                            const math::Point* vertices) {
  const int n = face.getNumIndices();
  // A face of fewer than three corners has no inside to reach.
  if (n < 3) return true;
  // One reference side serves all the edges, which holds only because a convex face keeps its
  // inside on the same hand all the way round.
  const int side = faceReferenceSide(face, 0, vertices);
  for (int i = 0; i < n; ++i) {
    if (noCornerOnSide(footprint, corner(face, i, vertices), corner(face, (i + 1) % n, vertices), side)) return true;
  }
  return false;
}

bool footprintSeparatesFootprint(const Footprint& first, const Footprint& second) {
  const int side = footprintReferenceSide(first);
  for (int k = 0; k < Footprint::kCornerCount; ++k) {
    if (noCornerOnSide(second, first.getPoint(k), first.getPoint(k + 1), side)) return true;
  }
  return false;
}

// Both faces index the same vertex array. As with the other separation tests, false means only
// that no edge of the first face divides them; the swapped call must be asked too.
bool polySeparatesPoly(const graphics::BasePoly& first, const graphics::BasePoly& second,
                       const math::Point* vertices) {
  const int n = first.getNumIndices();
  if (n < 3) return true;
  for (int i = 0; i < n; ++i) {
    // The side is taken afresh for each edge here, so each edge needs a next-but-one corner off
    // its line.
    const int side = faceReferenceSide(first, i, vertices);
    if (noVertexOnSide(second, vertices, corner(first, i, vertices), corner(first, (i + 1) % n, vertices), side)) {
      return true;
    }
  }
  return false;
}

bool intersectSegments(const math::Point& a, const math::Point& b, const math::Point& c, const math::Point& d,
                       math::Point& out) {
  const float det = (d.x - c.x) * (b.y - a.y) - (d.y - c.y) * (b.x - a.x);
  // The determinant grows with both lengths, so very short segments count as parallel at any
  // angle: two at right angles, each 0.003 long, give 0.000009.
  if (det > -kParallelLimit && det < kParallelLimit) return false;
  // t runs along c-d and s along a-b. For a = (0,0), b = (2,0), c = (1,-1), d = (1,3) the
  // determinant is -8, t is 0.25 and s is 0.5, and the crossing is (1,0).
  const float t = -((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / det;
  // Written as a negated range test so that a value that is not a number is refused as well.
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  const float s = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) /
                  ((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x));
  if (!(s >= 0.0f && s <= 1.0f)) return false;
  out.set(c.x + t * (d.x - c.x), c.y + t * (d.y - c.y), 0.0f);
  return true;
}

void polyContactNormal(bool preferFootprint, const Footprint& footprint, const graphics::BasePoly& face,
                       const math::Point* vertices, math::Vector& out) {
  out.set(0.0f, 0.0f, 0.0f);
  math::Vector a(0.0f, 0.0f, 0.0f);
  math::Vector b(0.0f, 0.0f, 0.0f);
  const int n = face.getNumIndices();
  math::Point hit;
  for (int i = 0; i < n; ++i) {
    const math::Point& p0 = corner(face, i, vertices);
    const math::Point& p1 = corner(face, (i + 1) % n, vertices);
    for (int k = 0; k < Footprint::kCornerCount; ++k) {
      const math::Point& f0 = footprint.getPoint(k);
      const math::Point& f1 = footprint.getPoint(k + 1);
      if (!intersectSegments(f0, f1, p0, p1, hit)) continue;
      // Each crossing adds a unit vector, so long edges weigh no more than short ones, but an edge
      // crossed twice counts twice. For an edge from (0,0) to (0,1), this left normal is (-1,0)
      // and the right normal taken from a face edge is (1,0).
      a += unitNormal(f0.y - f1.y, f1.x - f0.x);
      b += unitNormal(p1.y - p0.y, p0.x - p1.x);
    }
  }
  chooseNormal(preferFootprint, a, b, out);
}

void footprintContactNormal(bool preferFirst, const Footprint& first, const Footprint& second, math::Vector& out) {
  out.set(0.0f, 0.0f, 0.0f);
  math::Vector a(0.0f, 0.0f, 0.0f);
  math::Vector b(0.0f, 0.0f, 0.0f);
  math::Point hit;
  for (int i = 0; i < Footprint::kCornerCount; ++i) {
    const math::Point& g0 = second.getPoint(i);
    const math::Point& g1 = second.getPoint(i + 1);
    for (int k = 0; k < Footprint::kCornerCount; ++k) {
      const math::Point& f0 = first.getPoint(k);
      const math::Point& f1 = first.getPoint(k + 1);
      if (!intersectSegments(f0, f1, g0, g1, hit)) continue;
      // Both footprints contribute right normals here, unlike polyContactNormal, which takes left
      // normals from the footprint.
      a += unitNormal(f1.y - f0.y, f0.x - f1.x);
      b += unitNormal(g1.y - g0.y, g0.x - g1.x);
    }
  }
  chooseNormal(preferFirst, a, b, out);
}

bool collideWith(Footprint& footprint, const graphics::BasePoly& face, const math::Point* vertices) {
  math::Point contact;
  math::Vector normal(1.0f, 0.0f, 0.0f);
  // A line dividing two convex shapes can be found along an edge of one or the other, so both
  // directions are needed before an overlap is assumed.
  if (footprintSeparatesPoly(footprint, face, vertices) || polySeparatesFootprint(face, footprint, vertices)) {
    return false;
  }
  int inFace[Footprint::kCornerCount];
  int c = 0;
  for (int k = 0; k < Footprint::kCornerCount; ++k) {
    const math::Point& p = footprint.getPoint(k);
    if (polyContains(face, p.x, p.y, vertices)) inFace[c++] = k;
  }
  int m = 0;
  int firstInside = -1;
  const int n = face.getNumIndices();
  for (int i = 0; i < n; ++i) {
    const math::Point& v = corner(face, i, vertices);
    if (!footprintContains(footprint, v.x, v.y)) continue;
    if (m == 0) firstInside = i;
    ++m;
  }
  if (m == 0) {
    // A footprint wholly inside the face crosses none of its edges and is no collision; neither is
    // an overlap where no corner lies inside either shape.
    if (c == 0 || c == Footprint::kCornerCount) return false;
    // The contact is the mean of the corners inside: (1,0) and (3,0) give (2,0). The sum relies on
    // a new Point starting at zero.
    for (int j = 0; j < c; ++j) contact += footprint.getPoint(inFace[j]);
    contact /= static_cast<float>(c);
    // The footprint's corners have gone through the face's edges, so the face's edges are
    // preferred for the normal. One corner through one edge crosses that edge twice, and the
    // doubled normal comes back to unit length.
    polyContactNormal(false, footprint, face, vertices, normal);
  } else if (m == 1) {
    const math::Point& v = corner(face, firstInside, vertices);
    contact.set(v.x, v.y, 0.0f);
    // Here the face's corner has entered the footprint, so the footprint's edges are preferred
    // instead.
    polyContactNormal(true, footprint, face, vertices, normal);
  } else {
    ErrorLog::printError("R3Polygon::collideWith - too many arena corners hit!");
    return false;
  }
  // Reached only with contact and normal both worked out; each refusal above returns before the
  // targets are touched.
  footprint.addContact(contact, normal);
  return true;
}

bool CollideWith(const Footprint& a, const Footprint& b) {
  if (footprintSeparatesFootprint(a, b) || footprintSeparatesFootprint(b, a)) return false;
  int aInB[Footprint::kCornerCount];
  int bInA[Footprint::kCornerCount];
  int nA = 0;
  int nB = 0;
  for (int k = 0; k < Footprint::kCornerCount; ++k) {
    // The two counts choose the rule below. The type strings name nB first and nA second, so type
    // 0-2 means two corners of a inside b and none of b inside a.
    if (footprintContains(b, a.getPoint(k).x, a.getPoint(k).y)) aInB[nA++] = k;
    if (footprintContains(a, b.getPoint(k).x, b.getPoint(k).y)) bInA[nB++] = k;
  }
  math::Point contact;
  math::Vector normal;
  const char* type = nullptr;
  bool flip = false;  // A's normal is the negated one
  if (nB == 0 && nA == 1) {
    contact = a.getPoint(aInB[0]);
    footprintContactNormal(false, a, b, normal);
    type = "Collision type 0-1\n";
  } else if (nB == 1 && nA == 0) {
    contact = b.getPoint(bInA[0]);
    footprintContactNormal(false, b, a, normal);
    type = "Collision type 1-0\n";
  } else if (nB == 1 && nA == 1) {
    // With one corner of each inside the other, the contact lies halfway between the two.
    contact = midpoint(a.getPoint(aInB[0]), b.getPoint(bInA[0]));
    footprintContactNormal(true, a, b, normal);
    flip = true;
    type = "Collision type 1-1\n";
  } else if (nB == 0 && nA == 2) {
    contact = midpoint(a.getPoint(aInB[0]), a.getPoint(aInB[1]));
    footprintContactNormal(false, a, b, normal);
    type = "Collision type 0-2\n";
  } else if (nB == 2 && nA == 0) {
    contact = midpoint(b.getPoint(bInA[0]), b.getPoint(bInA[1]));
    footprintContactNormal(false, b, a, normal);
    type = "Collision type 2-0\n";
  } else if (nB == 1 && nA == 2) {
    contact = a.getPoint(aInB[0]);
    footprintContactNormal(true, a, b, normal);
    type = "Collision type 1-2\n";
  } else if (nB == 2 && nA == 1) {
    contact = b.getPoint(bInA[0]);
    footprintContactNormal(true, b, a, normal);
    type = "Collision type 2-1\n";
  }
  // A type is set only for the seven pairs of counts handled above; others, such as 0-0 and 2-2,
  // go on to the centre rule below.
  if (type != nullptr) {
    const math::Vector aNormal = flip ? normal.negate() : normal;
    store(a, contact, aNormal);
    store(b, contact, aNormal.negate());
    ErrorLog::printWarning("%s", type);
    if (nB == 0 && nA == 1) {
      const Footprint& f = a;
      const Footprint& g = b;
      ErrorLog::printError(
          "R3Polygon::CollideWith\n  bbox1 (%g,%g) (%g,%g) (%g,%g) (%g,%g)\n  bbox2 (%g,%g) (%g,%g) (%g,%g) (%g,%g)\n",
          f.getPoint(0).x, f.getPoint(0).y, f.getPoint(1).x, f.getPoint(1).y, f.getPoint(2).x, f.getPoint(2).y,
          f.getPoint(3).x, f.getPoint(3).y, g.getPoint(0).x, g.getPoint(0).y, g.getPoint(1).x, g.getPoint(1).y,
          g.getPoint(2).x, g.getPoint(2).y, g.getPoint(3).x, g.getPoint(3).y);
    }
    return true;
  }
  if (nA == 0 && nB == 0) {
    writeShifted(a);
    writeShifted(b);
  }
  // No corner rule fits: push the two apart along the line between their
  // centres, meeting halfway.
  const math::Point sumA = cornerSum(a);
  const math::Point sumB = cornerSum(b);
  // The difference of the corner sums points from b's centre towards a's and is kCornerCount times
  // as long as the distance between them.
  const math::Vector aNormal(sumA - sumB);
  // Dividing by the corners of both gives the middle of the two centres: with four corners each,
  // sums of 4 and 12 in x mean centres at 1 and 3, and 16 / 8 = 2.
  contact = (sumA + sumB) / (2.0f * Footprint::kCornerCount);
  store(a, contact, aNormal);
  store(b, contact, aNormal.negate());
  return true;
}

}  // namespace R3Polygon
