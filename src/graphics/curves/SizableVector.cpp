/*
 * Does componentwise arithmetic on vectors whose size is known only at run time. The operators
 * that return a new vector copy the left operand and apply the compound form, so the size check
 * sits in += and -= alone. A result has the left operand's size.
 */
#include "graphics/curves/SizableVector.h"

#include "util/ErrorLog.h"

#include <algorithm>

namespace {
const char kSource[] = "curves/SizableVector";
}  // namespace

void SizableVector::checkSize(const SizableVector& other) const {
  if (other.data.size() != data.size()) ErrorLog::suspend(kSource, __LINE__, "other.size == size");
}

SizableVector& SizableVector::operator*=(float k) {
  for (float& value : data) value *= k;
  return *this;
}

SizableVector SizableVector::operator*(float k) const {
  SizableVector result(*this);
  result *= k;
  return result;
}

SizableVector& SizableVector::operator+=(const SizableVector& other) {
  checkSize(other);
  // The shorter size bounds the loop, so neither vector is read past its end. Adding 4 components
  // to 3 changes 3; adding 3 to 4 leaves the fourth as it was.
  const size_t common = std::min(data.size(), other.data.size());
  for (size_t i = 0; i < common; ++i) data[i] += other.data[i];
  return *this;
}

SizableVector& SizableVector::operator-=(const SizableVector& other) {
  checkSize(other);
  const size_t common = std::min(data.size(), other.data.size());
  for (size_t i = 0; i < common; ++i) data[i] -= other.data[i];
  return *this;
}

SizableVector SizableVector::operator+(const SizableVector& other) const {
  SizableVector result(*this);
  result += other;
  return result;
}

SizableVector SizableVector::operator-(const SizableVector& other) const {
  SizableVector result(*this);
  result -= other;
  return result;
}

// An empty vector gives 0.
float SizableVector::squaredLength() const {
  float sum = 0;
  for (float value : data) sum += value * value;
  return sum;
}
