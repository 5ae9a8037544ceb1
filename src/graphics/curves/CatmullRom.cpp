// Compiled alone: its kSource has the name of other files' constants here.
#include "graphics/curves/CatmullRom.h"

#include "util/ErrorLog.h"

#include <cmath>

namespace {

const char kSource[] = "CatmullRom";
constexpr float kEndHandle = 0.16666667f;  // an open end's handle: a sixth toward its neighbour
constexpr int kQuaternionSize = 4;

// A zero vector has no direction and comes back unchanged, which avoids a division by zero.
SizableVector normalized(const SizableVector& v) {
  const float length = std::sqrt(v.squaredLength());
  return length > 0 ? v * (1.0f / length) : v;
}

}  // namespace

void CatmullRom::addPoint(const SizableVector& point, float time) {
  // Points and times are parallel lists: both must grow and shrink together, as the segment search
  // in one indexes the other.
  mPoints.push_back(point);
  mTimes.push_back(time);
  rebuild();
}

void CatmullRom::removeLastPoint() {
  if (mPoints.empty()) return;
  mPoints.pop_back();
  mTimes.pop_back();
  rebuild();
}

void CatmullRom::clear() {
  mPoints.clear();
  mTimes.clear();
  mSegments.clear();
}

void CatmullRom::setLooping(bool looping) {
  mLooping = looping;
  rebuild();
}

// A positive period needs at least two times, so when this holds rebuild may index n - 2 and
// wrapTime has a non-zero divisor.
bool CatmullRom::closes() const { return mLooping && !mTimes.empty() && mTimes.back() - mTimes.front() > 0; }

void CatmullRom::rebuild() {
  const size_t n = mPoints.size();
  mSegments.clear();
  if (n < 2) return;
  mSegments.resize(n - 1);
  // P refers to the stored points, so the closing branch below changes mPoints itself. A[i] is the
  // handle leaving point i, B[i] the one arriving at it.
  std::vector<SizableVector>& P = mPoints;
  const std::vector<float>& t = mTimes;
  std::vector<SizableVector> A(n), B(n);
  for (size_t i = 1; i + 1 < n; ++i) {
    const SizableVector D = P[i + 1] - P[i - 1];
    const float dp = t[i] - t[i - 1];
    const float dn = t[i + 1] - t[i];
    // Both handles lie on one line through the point, each as long as its own time step demands.
    // For times 0, 1, 3 the steps are 1 and 2 and S is 9, so A is P + D * 2/9 and B is P - D *
    // 1/9.
    const float S = 3 * (dp + dn);
    // Three equal times give no tangent; their segments are never selected.
    A[i] = S != 0 ? P[i] + D * (dn / S) : P[i];
    B[i] = S != 0 ? P[i] + D * (-dp / S) : P[i];
  }
  if (!closes()) {
    A[0] = P[0] + (P[1] - P[0]) * kEndHandle;
    B[n - 1] = P[n - 1] + (P[n - 2] - P[n - 1]) * kEndHandle;
  } else {
    P[n - 1] = P[0];
    if (P[n - 1].getSize() == kQuaternionSize &&
        (P[n - 2] - P[n - 1]).squaredLength() > (P[n - 2] + P[n - 1]).squaredLength()) {
      P[n - 1] *= -1.0f;
    }
    // The seam uses the formula of the inner points, with the second-last point as the neighbour
    // before and the second point as the one after.
    const SizableVector D = P[1] - P[n - 2];
    const float last = t[n - 1] - t[n - 2];
    const float first = t[1] - t[0];
    const float S = 3 * (last + first);
    B[n - 1] = P[0] + D * (-last / S);
    A[0] = P[0] + D * (first / S);
  }
  // Only handles are normalized, the points stay as given. A[n - 1] and B[0] are left out because
  // no segment uses them.
  if (mNormalizeHandles) {
    for (size_t i = 0; i + 1 < n; ++i) A[i] = normalized(A[i]);
    for (size_t i = 1; i < n; ++i) B[i] = normalized(B[i]);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    BezierCurve& segment = mSegments[i];
    segment.addPoint(P[i]);
    segment.addPoint(A[i]);
    segment.addPoint(B[i + 1]);
    segment.addPoint(P[i + 1]);
  }
}

float CatmullRom::wrapTime(float t) const {
  if (!closes()) return t;
  const long double t0 = mTimes.front();
  const long double period = static_cast<long double>(mTimes.back()) - t0;
  // fmod in place of adding periods one by one, so a time far before the
  // start folds at once.
  long double b = std::fmod(static_cast<long double>(t) - t0, period);
  // fmod keeps the sign of its first argument. With times 0 to 10, a time of -3 leaves -3 here and
  // becomes 7.
  if (b < 0) b += period;
  // Adding the period to a tiny negative remainder can round to the period itself; the second fmod
  // turns that into 0.
  return static_cast<float>(t0 + std::fmod(b, period));
}

bool CatmullRom::isOnCurve(float t) const {
  if (mPoints.empty()) return false;
  if (closes()) return true;
  // The range is half open: the last time is already off an open curve, and a single point has no
  // time on it.
  return mTimes.front() <= t && t < mTimes.back();
}

// Steps past every time that is not after a, so equal times are skipped and a segment found has a
// positive length. For times 0, 1, 3 a time of 1 gives 1, but on an open curve 3 gives 2, the last
// point's index, where no segment starts; callers must check for that.
int CatmullRom::findSegment(float t) const {
  const float a = wrapTime(t);
  if (mPoints.empty() || a < mTimes.front()) return -1;
  size_t k = 0;
  while (k + 1 < mTimes.size() && a >= mTimes[k + 1]) ++k;
  return static_cast<int>(k);
}

float CatmullRom::segmentParameter(float t) const {
  const float a = wrapTime(t);
  const int k = findSegment(a);
  // Before the first time and from the last time on there is no next time to divide by, hence 0.
  // Otherwise, with times 0, 1, 3, a time of 2 gives (2 - 1) / 2 = 0.5.
  if (k < 0 || static_cast<size_t>(k) + 1 >= mTimes.size()) return 0;
  const size_t i = static_cast<size_t>(k);
  return (a - mTimes[i]) / (mTimes[i + 1] - mTimes[i]);
}

SizableVector CatmullRom::evaluate(float t) const {
  if (isOnCurve(t)) {
    const int k = findSegment(t);
    if (k >= 0 && static_cast<size_t>(k) < mSegments.size()) {
      return mSegments[static_cast<size_t>(k)].evaluate(segmentParameter(t));
    }
    ErrorLog::printError("CatmullRom(%f): Couldn't find control point for valid time.\n", static_cast<double>(t));
  } else if (mPoints.empty()) {
    ErrorLog::printError("CatmullRom(%f): value is not on curve because the curve is degenerate (no points).\n",
                         static_cast<double>(t));
  } else {
    ErrorLog::printError("CatmullRom(%f): value is not on curve with %d points, parameter from %f to %f\n",
                         static_cast<double>(t), getNumPoints(), static_cast<double>(mTimes.front()),
                         static_cast<double>(mTimes.back()));
  }
  ErrorLog::suspend(kSource, __LINE__, "false");
  return SizableVector();
}
