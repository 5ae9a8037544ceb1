#ifndef QV_WORLD_RESPONSECURVE_H
#define QV_WORLD_RESPONSECURVE_H

#include <vector>

// A small table of (x, y) points, sorted by x (equal x keep the order they
// were added in), read by straight lines between neighbours and held flat
// beyond both ends. The chassis take their friction from three of them,
// each built once per run from its setting or from built-in points.
class ResponseCurve {
public:
  struct CurvePoint {
    float x;
    float y;
  };

  static constexpr const char* kWheelRollFrictionKey = "user/physics/wheelRollFriction";
  static constexpr const char* kHoverFrictionKey = "user/physics/hoverFriction";
  static constexpr const char* kTreadRotFrictionKey = "user/physics/treadRotFriction";

  ResponseCurve() = default;

  void addPoint(float x, float y);
  // 0 for an empty curve, the one y for a single point.
  float lookup(float x) const;
  static float interpolate(float x, const CurvePoint& a, const CurvePoint& b);
  const std::vector<CurvePoint>& getPoints() const { return mPoints; }

  // Fills the curve the first time only: from the setting's "x,y" tokens
  // (separated by spaces; any other token is skipped) when the setting has
  // text, otherwise from the built-in points.
  static void loadFromSetting(ResponseCurve& curve, const char* key, const std::vector<CurvePoint>& builtIn);

  // The three curves of the chassis, filled on first use.
  static ResponseCurve& wheelRollFriction();
  static ResponseCurve& hoverFriction();
  static ResponseCurve& treadRotFriction();

private:
  std::vector<CurvePoint> mPoints;
  bool mPending = true;
};

// Lifecycle hooks of the physics code; they have nothing to do yet.
void programStartHook();
void scenarioStartHook();
void scenarioEndHook();

#endif
