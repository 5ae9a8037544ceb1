#include "screens/wiring/WireTagPlacer.h"

#include "util/ErrorLog.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFootTolerance = 0.001f;

float clampUnit(float value) { return std::min(1.0f, std::max(0.0f, value)); }

}  // namespace

math::Point WireTagPlacer::wireStart(const LogicalWire& wire, const ComponentProxy& source) {
  return math::Point(source.getPanelX() + wire.getSourceX(), source.getPanelY() + wire.getSourceY(), 0.0f);
}

math::Point WireTagPlacer::wireEnd(const LogicalWire& wire, const ComponentProxy& dest) {
  return math::Point(dest.getPanelX() + wire.getDestX(), dest.getPanelY() + wire.getDestY(), 0.0f);
}

const ComponentProxy* WireTagPlacer::findComponent(const std::vector<const ComponentProxy*>& components, int id) {
  for (const ComponentProxy* proxy : components) {
    if (proxy != nullptr && proxy->getID() == id) return proxy;
  }
  return nullptr;
}

void WireTagPlacer::placeTags(const std::vector<LogicalWire*>& wires,
                              const std::vector<const ComponentProxy*>& components) {
  mPlacedTags.clear();
  // The components' IDs side by side, so that the linear search for each
  // wire's ends reads one small array instead of every component.
  mIDs.clear();
  for (const ComponentProxy* proxy : components) mIDs.push_back(proxy != nullptr ? proxy->getID() : 0);
  auto find = [&](int id) -> const ComponentProxy* {
    for (size_t i = 0; i < mIDs.size(); ++i) {
      if (mIDs[i] == id && components[i] != nullptr) return components[i];
    }
    return nullptr;
  };
  int unplaced = 0;
  for (LogicalWire* wire : wires) {
    if (wire == nullptr) continue;
    const ComponentProxy* source = find(wire->getSourceCompID());
    const ComponentProxy* dest = find(wire->getDestCompID());
    if (source == nullptr || dest == nullptr) {
      ++unplaced;
      continue;
    }
    placeTag(*wire, wireStart(*wire, *source), wireEnd(*wire, *dest));
  }
  if (unplaced > 0) {
    ErrorLog::printError("WireTagPlacer::placeTags: false: %d wire(s) name a component that is not there\n",
                         unplaced);
  }
}

void WireTagPlacer::addStretch(float lo, float hi) { mStretches.push_back(Stretch{lo, hi}); }

float WireTagPlacer::choose() const {
  if (mStretches.empty() || mStretches.front().lo > kMiddle) return kMiddle;
  const Stretch* around = nullptr;
  for (const Stretch& stretch : mStretches) {
    if (stretch.lo <= kMiddle) around = &stretch;
  }
  if (around->hi < kMiddle) return kMiddle;
  if (around->lo < kLow && around->hi > kHigh) return kMiddle;
  return (kMiddle - around->lo >= around->hi - kMiddle) ? around->hi : around->lo;
}

void WireTagPlacer::placeTag(LogicalWire& wire, const math::Point& start, const math::Point& end) {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float squared = dx * dx + dy * dy;
  float t = kMiddle;
  // A wire of no length has no direction: its tag stays in the middle.
  if (!mPlacedTags.empty() && squared > 0.0f) {
    const float length = std::sqrt(squared);
    mStretches.clear();
    // A centre farther than the clearance from the wire's box is farther
    // from every point of the wire, and its circle blocks nothing.
    const float minX = std::min(start.x, end.x) - kClearance;
    const float maxX = std::max(start.x, end.x) + kClearance;
    const float minY = std::min(start.y, end.y) - kClearance;
    const float maxY = std::max(start.y, end.y) + kClearance;
    for (const math::Point& p : mPlacedTags) {
      if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) continue;
      const float c = (dy * (p.x - start.x) - dx * (p.y - start.y)) / squared;
      const float fx = p.x - c * dy;
      const float fy = p.y + c * dx;
      float s = 0.0f;
      if (std::fabs(fx - start.x) > kFootTolerance) {
        s = (fx - start.x) / dx;
      } else if (std::fabs(fy - start.y) > kFootTolerance) {
        s = (fy - start.y) / dy;
      }
      const float q = (fx - p.x) * (fx - p.x) + (fy - p.y) * (fy - p.y);
      const float h = q >= kClearanceSquared ? 0.0f : std::sqrt(kClearanceSquared - q);
      const float lo = clampUnit(s - h / length);
      const float hi = clampUnit(s + h / length);
      if (lo < kHigh && hi > kLow && std::fabs(hi - lo) > kLow) addStretch(lo, hi);
    }
    // In order of their starts (sorted in place: nothing is allocated), then
    // overlapping stretches become one; stretches that only touch stay apart.
    // The order among equal starts does not change what merges.
    std::sort(mStretches.begin(), mStretches.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    size_t kept = 0;
    for (size_t i = 0; i < mStretches.size(); ++i) {
      if (kept > 0 && mStretches[kept - 1].hi > mStretches[i].lo) {
        mStretches[kept - 1].hi = std::max(mStretches[kept - 1].hi, mStretches[i].hi);
      } else {
        mStretches[kept++] = mStretches[i];
      }
    }
    mStretches.resize(kept);
    t = choose();
  }
  wire.setTagPosition(t);
  mPlacedTags.push_back(math::Point(start.x + t * dx, start.y + t * dy, 0.0f));
}
