#ifndef QV_SCREENS_WIRING_WIRETAGPLACER_H
#define QV_SCREENS_WIRING_WIRETAGPLACER_H

#include "util/Point.h"

#include <vector>

class ComponentProxy;
class LogicalWire;

// Places the tag of every wire along it so that tags keep clear of one
// another: each tag placed reserves a circle around its centre, and a later
// wire's tag goes to the wire's middle when that is outside every circle,
// else to the nearer end of the blocked stretch around the middle. Points
// are panel points stored as (x, y, 0).
//
// A placer is kept by the panel and reused pass after pass: its vectors
// only grow, so a pass allocates nothing once they are large enough.
class WireTagPlacer {
public:
  static constexpr float kClearance = 180.0f;
  static constexpr float kClearanceSquared = kClearance * kClearance;
  static constexpr float kMiddle = 0.5f;
  static constexpr float kLow = 0.001f;
  static constexpr float kHigh = 0.999f;

  WireTagPlacer() = default;

  // Forgets the tags of the last pass, then places every wire's tag in
  // vector order. A wire whose source or destination is not among the
  // components keeps its tag position; one line per pass says so.
  void placeTags(const std::vector<LogicalWire*>& wires, const std::vector<const ComponentProxy*>& components);
  static const ComponentProxy* findComponent(const std::vector<const ComponentProxy*>& components, int id);
  // Chooses and sets the wire's tag position, and notes the tag's centre.
  void placeTag(LogicalWire& wire, const math::Point& start, const math::Point& end);

  const std::vector<math::Point>& placedTags() const { return mPlacedTags; }
  void clear() { mPlacedTags.clear(); }

  // The start and end of a wire between its two tiles.
  static math::Point wireStart(const LogicalWire& wire, const ComponentProxy& source);
  static math::Point wireEnd(const LogicalWire& wire, const ComponentProxy& dest);

private:
  struct Stretch {
    float lo;
    float hi;
  };

  void addStretch(float lo, float hi);
  float choose() const;

  std::vector<math::Point> mPlacedTags;
  std::vector<Stretch> mStretches;
  std::vector<int> mIDs;
};

#endif
