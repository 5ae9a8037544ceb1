#ifndef QV_GRAPHICS_CONE2DPRIMITIVE_H
#define QV_GRAPHICS_CONE2DPRIMITIVE_H

#include "graphics/VisiblePrimitive.h"
#include "util/Cone2D.h"
#include "util/Point.h"
#include "util/Position.h"

#include <vector>

// A flat cone (a sensor's field) in the ground plane of its owner, turned
// with the owner's heading and drawn as its outline.
class Cone2DPrimitive : public VisiblePrimitive {
public:
  explicit Cone2DPrimitive(const math::Cone2D& cone) : mCone(cone) {}

  VisiblePrimitive* clone() const override { return new Cone2DPrimitive(*this); }
  void draw() override;
  void drawDebug() override { drawBoxAtPlace(); }
  math::Box getBox(const math::Position& object) const override;
  const math::Cone2D& getCone() const { return mCone; }
  void setConeData(const math::Cone2D& cone) { mCone = cone; }
  void placeAt(const math::Position& object) override;

  // The outline for n points in world space: the apex, the edge end at
  // heading + spread / 2, the arc, the edge end at heading - spread / 2.
  // n is at least 3 and at most kMaxPoints; the points live in a buffer the
  // primitive keeps.
  const std::vector<math::Point>& calculateNPoints(int n);
  // The two edge ends: p1 at heading - spread / 2, p2 at heading + spread / 2.
  void calculateEdgePoints(math::Point& p1, math::Point& p2) const;
  // The box over the apex and the two edge ends, in the owner's frame
  // without its heading.
  const math::Box& getLocalBox() override;

  static constexpr int kMinPoints = 3;
  static constexpr int kMaxPoints = 360;

private:
  math::Cone2D mCone;
  math::Position mPosition;
  math::Box mLocalBox;
  std::vector<math::Point> mPoints;
};

#endif
