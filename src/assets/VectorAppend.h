/*
 * Adapts a vector to the array chunk reader's functor interface: add receives decoded items and
 * appends their values to a vector this class does not own.
 */
#ifndef QV_ASSETS_VECTORAPPEND_H
#define QV_ASSETS_VECTORAPPEND_H

#include "assets/VMFArrayChunkReaderFunctor.h"
#include "assets/VMFChunkReader.h"

#include <vector>

// Appends the value of every item of codec T to a vector.
template <class T>
class VectorAppend : public VMFArrayChunkReaderFunctor<T> {
public:
  using Vector = std::vector<typename T::Value>;

  explicit VectorAppend(Vector* target) : mTarget(target) {}
  // The present size is added because the vector may already hold items: 3 held and 5 announced
  // reserve 8.
  void reserve(size_t count) override { mTarget->reserve(mTarget->size() + count); }
  void add(const T& item) override { mTarget->push_back(item.value()); }
  ChuffObj* result() override { return VMFChunkReader::sharedEmptyObject(); }

private:
  Vector* mTarget;
};

#endif
