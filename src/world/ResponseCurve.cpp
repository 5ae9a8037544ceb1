/*
 * Keeps curve points sorted as they are added and reads values between them by linear
 * interpolation. The three chassis curves are function-local statics that go through loaded() on
 * each request. The first request fills the curve and clears mPending, so a setting changed later
 * in the run is not read again.
 */
#include "world/ResponseCurve.h"

#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <cstdlib>
#include <string>

namespace {
const std::vector<ResponseCurve::CurvePoint> kWheelRollPoints = {
    {0.0f, 0.1f},   {0.1f, 0.02f},  {0.2f, 0.005f}, {0.5f, 0.05f}, {1.0f, 0.075f}, {1.5f, 0.12f},
    {2.0f, 0.16f},  {2.5f, 0.23f},  {3.0f, 0.35f},  {3.1f, 0.75f}, {3.5f, 1.0f}};
const std::vector<ResponseCurve::CurvePoint> kHoverPoints = {
    {0.0f, 0.1f},  {0.1f, 0.02f}, {0.2f, 0.005f}, {2.0f, 0.005f}, {2.5f, 0.01f},
    {3.0f, 0.05f}, {3.5f, 0.08f}, {4.0f, 0.12f},  {4.5f, 0.5f},   {5.0f, 1.0f}};
const std::vector<ResponseCurve::CurvePoint> kTreadRotPoints = {{0.0f, 0.85f}, {0.1f, 0.65f}, {0.2f, 0.5f},
                                                                {0.5f, 0.35f}, {2.0f, 0.35f}, {4.0f, 0.75f}};

ResponseCurve& loaded(ResponseCurve& curve, const char* key, const std::vector<ResponseCurve::CurvePoint>& points) {
  ResponseCurve::loadFromSetting(curve, key, points);
  return curve;
}
}  // namespace

void ResponseCurve::addPoint(float x, float y) {
  // Passing equal x values puts a new point after those already there, which keeps them in the
  // order added.
  auto at = mPoints.begin();
  while (at != mPoints.end() && x >= at->x) ++at;
  mPoints.insert(at, CurvePoint{x, y});
}

float ResponseCurve::lookup(float x) const {
  if (mPoints.empty()) return 0.0f;
  if (mPoints.size() == 1) return mPoints.front().y;
  // r ends on the last point whose x is not above the one asked for. On the wheel roll table, 0.3
  // stops at (0.2, 0.005); a third of the way to (0.5, 0.05) gives 0.02.
  size_t r = 0;
  if (x >= mPoints.front().x) {
    while (r + 1 < mPoints.size() && mPoints[r + 1].x <= x) ++r;
  }
  if (r + 1 == mPoints.size()) return mPoints[r].y;
  // Left of the first point both ends are that point, so interpolate() takes its equal-x branch
  // and returns its y.
  const size_t n = x < mPoints.front().x ? r : r + 1;
  return interpolate(x, mPoints[r], mPoints[n]);
}

float ResponseCurve::interpolate(float x, const CurvePoint& a, const CurvePoint& b) {
  // Avoids dividing by zero.
  if (b.x == a.x) return a.y;
  return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
}

void ResponseCurve::loadFromSetting(ResponseCurve& curve, const char* key, const std::vector<CurvePoint>& builtIn) {
  if (!curve.mPending) return;
  // Cleared before the setting is looked up, so points are loaded at most once per curve.
  curve.mPending = false;
  util::RegEntry& entry = util::RegistryMap::lookup(key);
  if (!entry.exists()) {
    for (const CurvePoint& point : builtIn) curve.addPoint(point.x, point.y);
    return;
  }
  std::vector<std::string> tokens;
  tokenize(entry.getString(), " ", tokens);
  std::vector<std::string> parts;
  for (const std::string& token : tokens) {
    // Tokens that don't split into exactly two parts are skipped; pairs may come in any order,
    // since addPoint() sorts them.
    if (tokenize(token, ",", parts) != 2) continue;
    curve.addPoint(static_cast<float>(std::strtod(parts[0].c_str(), nullptr)),
                   static_cast<float>(std::strtod(parts[1].c_str(), nullptr)));
  }
}

ResponseCurve& ResponseCurve::wheelRollFriction() {
  static ResponseCurve curve;
  return loaded(curve, kWheelRollFrictionKey, kWheelRollPoints);
}

ResponseCurve& ResponseCurve::hoverFriction() {
  static ResponseCurve curve;
  return loaded(curve, kHoverFrictionKey, kHoverPoints);
}

ResponseCurve& ResponseCurve::treadRotFriction() {
  static ResponseCurve curve;
  return loaded(curve, kTreadRotFrictionKey, kTreadRotPoints);
}

void programStartHook() {}
void scenarioStartHook() {}
void scenarioEndHook() {}
