#include "world/CollisionBox2D.h"

#include "graphics/DebugDrawing.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/Color.h"
#include "util/Matrix4.h"
#include "world/CollisionData.h"
#include "world/SegmentList.h"

#include <cmath>

namespace {
const int kDebugColour = 6;

// How far from its centre the box's footprint can reach in the XY plane:
// no corner lies farther than the sum of its scaled axes.
float footprintReach(const math::Box& box) {
  float reach = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const math::Vector& axis = box.axis[i];
    reach += std::fabs(box.halfExtent[i]) * std::sqrt(axis.x * axis.x + axis.y * axis.y);
  }
  return reach;
}

// True when the two footprints lie too far apart to touch or contain each
// other, so the outline test would miss.
bool footprintsApart(const math::Box& a, const math::Box& b) {
  const float dx = a.center.x - b.center.x;
  const float dy = a.center.y - b.center.y;
  const float reach = footprintReach(a) + footprintReach(b);
  return dx * dx + dy * dy > reach * reach;
}

math::Box unitBox() {
  math::Box box;
  for (float& half : box.halfExtent) half = 1.0f;
  box.radius = box.computeRadius();
  return box;
}
}  // namespace

CollisionBox2D::CollisionBox2D() : mLocalBox(unitBox()), mWorldBox(unitBox()) {}

CollisionBox2D::CollisionBox2D(const math::Box& box) : mLocalBox(box), mWorldBox(box) {}

CollisionBox2D::CollisionBox2D(const math::Line2D& diagonal) {
  const math::Point& a = diagonal.getStart();
  const math::Point& b = diagonal.getEnd();
  mLocalBox.center = math::Point((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
  mLocalBox.halfExtent[0] = std::fabs(b.x - a.x) / 2.0f;
  mLocalBox.halfExtent[1] = std::fabs(b.y - a.y) / 2.0f;
  mLocalBox.halfExtent[2] = std::fabs(b.z - a.z) / 2.0f;
  mLocalBox.radius = mLocalBox.computeRadius();
  mWorldBox = mLocalBox;
}

void CollisionBox2D::transform(const math::Position& object) {
  const math::Matrix4 place(computeWorldPosition(object));
  mWorldBox = mLocalBox;
  place.transformBox(mWorldBox);
}

bool CollisionBox2D::collideWithStructure(const graphics::Group& structure, CollisionData* data) {
  // A room's outline has more edges than a list keeps inline: one list,
  // reused, so that testing every object each frame allocates nothing.
  static SegmentList outline;
  SegmentList::fromGroup(structure, outline);
  SegmentList own;
  SegmentList::fromBox(mWorldBox, own);
  return outline.intersectList(own, *data);
}

bool CollisionBox2D::collideWithBox(const math::Box& box, CollisionData* data) {
  if (footprintsApart(box, mWorldBox)) {
    // What the outline test leaves in the data when it misses.
    data->setT(-1.0f);
    data->setPoint(math::Point(0.0f, 0.0f, 0.0f));
    data->setNormal(math::Vector());
    return false;
  }
  SegmentList other;
  SegmentList::fromBox(box, other);
  SegmentList own;
  SegmentList::fromBox(mWorldBox, own);
  return other.intersectBoxOutline(own, *data);
}

void CollisionBox2D::drawDebug() {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadMatrixf(getViewMatrix().getData());
  drawBoundingBox(mWorldBox, Color(kDebugColour));
  gl.glPopMatrix();
}
