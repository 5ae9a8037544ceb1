#ifndef QV_GRAPHICS_PRIMITIVELIST_H
#define QV_GRAPHICS_PRIMITIVELIST_H

#include "graphics/VisiblePrimitive.h"
#include "util/Box.h"
#include "util/Position.h"

#include <string>
#include <vector>

// The drawable primitives of one world object, owned: a copy clones every
// primitive (keeping their IDs) and destruction deletes them.
class PrimitiveList {
public:
  PrimitiveList() = default;
  PrimitiveList(const PrimitiveList& other);
  PrimitiveList& operator=(const PrimitiveList& other);
  ~PrimitiveList();

  // Stores a copy of the primitive at the end; answers its ID.
  int add(const VisiblePrimitive& primitive);
  // The primitive with the ID (the last of several), or null.
  VisiblePrimitive* find(int id) const;
  // Deletes the first primitive with the ID; false when there is none.
  bool remove(int id);
  size_t size() const { return mPrimitives.size(); }
  VisiblePrimitive& at(size_t index) const { return *mPrimitives[index]; }
  void clear();

  // Every primitive, each between a push and a pop of the model-view
  // matrix (cones and lines draw only while active): all of them, the
  // opaque ones, or the others (followed by a GL error check).
  void drawAll();
  void drawOpaque();
  void drawTranslucent();
  // Every primitive's debug outline, each between a push and a pop.
  void drawDebug();

  // The box around every primitive for an object at the position; an empty
  // list gives a box of no extent at the position's point.
  math::Box getBox(const math::Position& object) const;
  // The box about every primitive placed for its owner at the position: the
  // primitives' own boxes carried to where they are, merged; the empty box
  // at the origin for an empty list. Kept as the list's box.
  const math::Box& computeBox(const math::Position& owner);
  void updateBoxes();
  void placeAt(const math::Position& object);
  // Ages every primitive and moves its fade on.
  void update(float seconds);

  void setPlaybackMode(int mode);
  bool playAnimation(const std::string& name);
  bool playAnimationByIndex(int index);
  bool animationJustFinished(const std::string& name) const;
  bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis);
  // The answer of the last primitive; false for an empty list.
  bool clearSubModelRotation(const std::string& subModel);

private:
  enum class Pass { kAll, kOpaque, kAlpha };
  void drawPass(Pass pass);

  std::vector<VisiblePrimitive*> mPrimitives;
  math::Box mBox;
};

#endif
