#ifndef QV_GRAPHICS_VISIBLEPRIMITIVE_H
#define QV_GRAPHICS_VISIBLEPRIMITIVE_H

#include "graphics/VisualProperties.h"
#include "util/RCObject.h"
#include "util/Box.h"
#include "util/Position.h"
#include "util/Vector.h"

#include <string>

// A drawable part of a world object: a model, a cone or a line, with an ID
// unique among all primitives (a copy keeps the ID of its source), an
// optional position relative to its object, a colour fade, an age and an
// active flag (cones and lines are drawn only while active; a new primitive
// is inactive). The world places it at its object's position
// every frame.
class VisiblePrimitive : public RCObject {
public:
  VisiblePrimitive();
  VisiblePrimitive(const VisiblePrimitive&) = default;
  VisiblePrimitive& operator=(const VisiblePrimitive&) = default;
  ~VisiblePrimitive() override = default;

  virtual VisiblePrimitive* clone() const = 0;
  virtual void draw() = 0;
  // Opaque primitives are drawn in the opaque pass, the others in the
  // translucent pass: the current colour of the fade decides.
  virtual bool isOpaque() const { return mVisualProperties.isOpaque(); }
  // The box around the primitive when its object stands at the position.
  virtual math::Box getBox(const math::Position& object) const = 0;
  // The primitive's box in its own frame.
  virtual const math::Box& getLocalBox() = 0;
  // The debug outline: cones and lines their box at their place.
  virtual void drawDebug() {}

  // The world box of a model after its placement (keyframes included);
  // cones and lines have none to refresh.
  virtual void updateBox() {}
  virtual void placeAt(const math::Position& object);

  // Animations; primitives without any answer false. The playback mode
  // (once, loop, ping-pong) goes to every animation player of a model.
  virtual void setPlaybackMode(int mode) { (void)mode; }
  virtual bool playAnimation(const std::string& name) { (void)name; return false; }
  virtual bool playAnimationByIndex(int index) { (void)index; return false; }
  virtual bool animationJustFinished(const std::string& name) const { (void)name; return false; }
  virtual bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) {
    (void)subModel; (void)angle; (void)axis;
    return false;
  }
  virtual bool clearSubModelRotation(const std::string& subModel) { (void)subModel; return false; }

  int getID() const { return mID; }
  void setPosition(const math::Position& local) {
    mLocalPosition = local;
    mHasLocalPosition = true;
  }
  bool hasLocalPosition() const { return mHasLocalPosition; }
  const math::Position& getLocalPosition() const { return mLocalPosition; }
  // Where the last placement put the primitive in the world.
  const math::Position& getWorldPosition() const { return mWorldPosition; }
  // Places the primitive for its owner at the position (through the local
  // position when one is set) and answers where it is.
  const math::Position& computeWorldPosition(const math::Position& owner);
  // Switching on starts the fade again.
  virtual void setActive(bool active);
  bool isActive() const { return mActive; }
  // Ages the primitive and moves its fade on; a fade that has run its
  // course switches the primitive off.
  void update(float seconds);
  float getAge() const { return mAge; }
  void setVisualProperties(const VisualProperties& properties) { mVisualProperties = properties; }
  const VisualProperties& getVisualProperties() const { return mVisualProperties; }

protected:
  // Green, the debug colour of cones and lines.
  static constexpr int kDebugPaletteColor = 13;

  // The local box at the primitive's point, under the view.
  void drawBoxAtPlace();
  // The fade's current colour as the GL colour.
  void applyFadeColor() const;
  // The primitive's world position for an object at the position.
  math::Position worldPositionFor(const math::Position& object) const;

private:
  int mID;
  bool mHasLocalPosition = false;
  math::Position mLocalPosition;
  math::Position mWorldPosition;
  VisualProperties mVisualProperties;
  bool mActive = false;
  float mAge = 0.0f;
};

#endif
