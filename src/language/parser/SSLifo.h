#ifndef QV_LANGUAGE_PARSER_SSLIFO_H
#define QV_LANGUAGE_PARSER_SSLIFO_H

#include "language/parser/SSException.h"

#include <cstdint>
#include <utility>
#include <vector>

// A stack that grows by a fixed increment. Elements are numbered by depth:
// 0 is the top. A popped or discarded slot is reset to an empty element, so
// a stack of SSRef holders releases what it lets go.
template <class T>
class SSLifo {
public:
  SSLifo(uint32_t capacity, uint32_t increment) : mSlots(capacity), mIncrement(increment) {}

  void push(const T& element) {
    if (mCount + 1 > mSlots.size()) {
      if (mIncrement == 0) SSException::raise(sserror::kStackFull, "SSLifo0001e: Stack full");
      mSlots.resize(mSlots.size() + mIncrement);
    }
    mSlots[mCount++] = element;
  }

  void pop() {
    if (mCount == 0) SSException::raise(sserror::kStackEmptyPop, "SSLifo0004e: Cannot pop empty stack");
    mSlots[--mCount] = T();
  }

  const T& top() const {
    if (mCount == 0) SSException::raise(sserror::kStackNoTop, "SSLifo0002e: No top, stack empty");
    return mSlots[mCount - 1];
  }

  const T& at(uint32_t depth) const {
    if (depth >= mCount) SSException::raise(sserror::kStackIndex, "SSLifo0003e: Invalid index");
    return mSlots[mCount - 1 - depth];
  }

  void clear() {
    while (mCount > 0) mSlots[--mCount] = T();
  }

  uint32_t count() const { return mCount; }
  uint32_t capacity() const { return uint32_t(mSlots.size()); }
  bool empty() const { return mCount == 0; }

private:
  std::vector<T> mSlots;
  uint32_t mCount = 0;
  uint32_t mIncrement;
};

#endif
