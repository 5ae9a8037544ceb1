#ifndef QV_GRAPHICS_CURVES_SIZABLEVECTOR_H
#define QV_GRAPHICS_CURVES_SIZABLEVECTOR_H

// A vector of floats whose size is chosen at run time: a curve's point (3
// components for places, 4 for quaternions). Size 0 is the empty result of
// a failed evaluation.
#include <cstddef>
#include <initializer_list>
#include <vector>

class SizableVector {
public:
  explicit SizableVector(int size = 0) : data(size > 0 ? static_cast<size_t>(size) : 0, 0.0f) {}
  SizableVector(std::initializer_list<float> values) : data(values) {}

  int getSize() const { return static_cast<int>(data.size()); }
  float& operator[](int i) { return data[static_cast<size_t>(i)]; }
  float operator[](int i) const { return data[static_cast<size_t>(i)]; }

  SizableVector& operator*=(float k);
  SizableVector operator*(float k) const;
  // Equal sizes are required: a mismatch is asserted, and only the
  // components both have are combined.
  SizableVector& operator+=(const SizableVector& other);
  SizableVector& operator-=(const SizableVector& other);
  SizableVector operator+(const SizableVector& other) const;
  SizableVector operator-(const SizableVector& other) const;

  float squaredLength() const;
  bool operator==(const SizableVector& other) const { return data == other.data; }

private:
  void checkSize(const SizableVector& other) const;

  std::vector<float> data;
};

#endif
