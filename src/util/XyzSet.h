#ifndef QV_UTIL_XYZSET_H
#define QV_UTIL_XYZSET_H

#include <iosfwd>

namespace math {

// A plain triple of floats, the base of points and vectors. A value type:
// copied by value, no invariant, nothing allocated.
class XyzSet {
public:
  // Quantising snaps each component to a multiple of 1 / kQuantum.
  static constexpr float kQuantum = 16384.0f;

  constexpr XyzSet() : x(0.0f), y(0.0f), z(0.0f) {}
  constexpr XyzSet(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  void copyTo(XyzSet& out) const { out = *this; }
  void assign(const XyzSet& other) { *this = other; }
  void set(float ax, float ay, float az) {
    x = ax;
    y = ay;
    z = az;
  }
  void add(float dx, float dy, float dz) {
    x += dx;
    y += dy;
    z += dz;
  }
  void add(const XyzSet& other) { add(other.x, other.y, other.z); }

  XyzSet& operator+=(const XyzSet& other) {
    add(other);
    return *this;
  }
  XyzSet& operator-=(const XyzSet& other) {
    add(-other.x, -other.y, -other.z);
    return *this;
  }
  XyzSet& operator*=(float k) {
    x *= k;
    y *= k;
    z *= k;
    return *this;
  }
  XyzSet& operator/=(float k) {
    x /= k;
    y /= k;
    z /= k;
    return *this;
  }

  XyzSet operator+(const XyzSet& other) const { return XyzSet(x + other.x, y + other.y, z + other.z); }
  XyzSet operator-(const XyzSet& other) const { return XyzSet(x - other.x, y - other.y, z - other.z); }
  XyzSet operator*(float k) const { return XyzSet(x * k, y * k, z * k); }
  XyzSet operator/(float k) const { return XyzSet(x / k, y / k, z / k); }
  XyzSet operator-() const { return XyzSet(-x, -y, -z); }

  bool operator==(const XyzSet& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator!=(const XyzSet& other) const { return !(*this == other); }
  // Orders triples by their length, as the sorting code expects.
  bool operator<(const XyzSet& other) const { return squaredLength() < other.squaredLength(); }

  // The triple as a row vector times the 3x3 matrix m (nine values, row-major).
  void transform(const float* m) {
    const float nx = x * m[0] + y * m[3] + z * m[6];
    const float ny = x * m[1] + y * m[4] + z * m[7];
    const float nz = x * m[2] + y * m[5] + z * m[8];
    set(nx, ny, nz);
  }

  void quantize();

  float x;
  float y;
  float z;

protected:
  constexpr float squaredLength() const { return x * x + y * y + z * z; }
};

std::ostream& operator<<(std::ostream& out, const XyzSet& value);

}  // namespace math

#endif
