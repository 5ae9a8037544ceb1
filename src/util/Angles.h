#ifndef QV_UTIL_ANGLES_H
#define QV_UTIL_ANGLES_H

// Angle constants and conversions shared by the math types. Angles are in
// radians; the constants are the single-precision values the game's figures
// were tuned with, so they are written out rather than derived.

namespace math {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kDegToRad = 0.017453294f;
inline constexpr float kRadToDeg = 57.295776f;

inline constexpr float degToRad(float degrees) { return degrees * kDegToRad; }
inline constexpr float radToDeg(float radians) { return radians * kRadToDeg; }

}  // namespace math

#endif
