/*
 * Keeps distinct numbers in insertion order and finds them by linear search.
 */
#include "language/parser/SSSetArray.h"

#include "language/parser/SSException.h"

#include <algorithm>

SSSetArray::SSSetArray(uint32_t capacity, uint32_t increment)
    : mCapacity(capacity), mIncrement(increment) {
  mValues.reserve(capacity);
}

void SSSetArray::insert(uint32_t value) {
  // Tested before the capacity, so a value already held is accepted even by a full set. Otherwise
  // capacity 2 with increment 3 becomes 5 at the third value.
  if (contains(value)) return;
  if (mValues.size() >= mCapacity) {
    if (mIncrement == 0) SSException::raise(sserror::kSetFull, "SSSetArray0001e: Set full");
    mCapacity += mIncrement;
    mValues.reserve(mCapacity);
  }
  mValues.push_back(value);
}

bool SSSetArray::contains(uint32_t value) const {
  return std::find(mValues.begin(), mValues.end(), value) != mValues.end();
}
