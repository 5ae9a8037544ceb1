/*
 * Keeps the count of shared objects; release tests it before lowering it, so a surplus release
 * raises instead of going negative.
 */
#include "language/parser/SSRefCount.h"

#include "language/parser/SSException.h"

void SSRefCount::addRef() { ++mRefCount; }

void SSRefCount::release(bool deleteWhenZero) {
  if (mRefCount <= 0) {
    SSException::raise(sserror::kRefCount, "SSRef0001e: Reference count less than zero");
  }
  --mRefCount;
  if (mRefCount == 0 && deleteWhenZero) destroy();
}

SSRefCount::~SSRefCount() = default;

// Passing false is what keeps the new object alive at count 0.
void SSRefCount::handOver() { release(false); }
