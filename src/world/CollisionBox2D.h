#ifndef QV_WORLD_COLLISIONBOX2D_H
#define QV_WORLD_COLLISIONBOX2D_H

#include "util/Box.h"
#include "util/Line2D.h"
#include "world/CollisionPrimitive2D.h"

// An oriented box, tested by its outline in the XY plane.
class CollisionBox2D : public CollisionPrimitive2D {
public:
  // The unit box: centre at the origin, half extents 1.
  CollisionBox2D();
  explicit CollisionBox2D(const math::Box& box);
  // The axis-aligned box between the two points.
  explicit CollisionBox2D(const math::Line2D& diagonal);

  CollisionPrimitive2D* clone() const override { return new CollisionBox2D(*this); }
  math::Box getBox() const override { return mWorldBox; }
  void drawDebug() override;
  void transform(const math::Position& object) override;
  bool collideWithStructure(const graphics::Group& structure, CollisionData* data) override;
  bool collideWithBox(const math::Box& box, CollisionData* data) override;

  const math::Box& getLocalBox() const { return mLocalBox; }

private:
  math::Box mLocalBox;
  math::Box mWorldBox;
};

#endif
