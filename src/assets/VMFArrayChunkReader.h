#ifndef QV_ASSETS_VMFARRAYCHUNKREADER_H
#define QV_ASSETS_VMFARRAYCHUNKREADER_H

#include "assets/ChuffField.h"
#include "util/ErrorLog.h"
#include "assets/VMFChunkReader.h"

#include <cstdint>
#include <sstream>
#include <string>

// The fewest bytes one item of a codec takes, for the size estimate of an
// array chunk: its fixed size, and an ID with an empty text for the pairs.
template <class T>
uint32_t smallestItemSize() {
  return T().size();
}
template <>
inline uint32_t smallestItemSize<IDStringPair>() {
  return 3;
}

// Reads a chunk that is nothing but a run of items of codec T and hands
// each to a functor of type F. Reading stops at the first item that cannot
// be decoded, so trailing bytes too few for an item are ignored and the
// chunk never fails.
template <class T, class F>
class VMFArrayChunkReader : public VMFChunkReader {
public:
  VMFArrayChunkReader(ChuffReader& reader, const std::string& tag, const F& functor)
      : VMFChunkReader(reader, tag), mFunctor(functor) {}

  ChuffObj* readData(const std::string& tag, ChuffObj*, uint32_t size, ChuffIStream& in) override {
    const uint32_t itemSize = smallestItemSize<T>();
    const uint32_t estimate = itemSize > 0 ? size / itemSize : 0;
    mFunctor.reserve(estimate);
    const bool verbose = ErrorLog::isEnabled('v');
    if (verbose) ErrorLog::printString(tag + " chunk: probably " + std::to_string(estimate) + " items");
    T item;
    while (item.read(in)) {
      mFunctor.add(item);
      if (verbose) {
        std::ostringstream line;
        line << "  ";
        item.print(line);
        ErrorLog::printString(line.str());
      }
    }
    return mFunctor.result();
  }

private:
  F mFunctor;
};

#endif
