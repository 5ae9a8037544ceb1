#ifndef QV_ASSETS_VMFARRAYCHUNKREADERFUNCTOR_H
#define QV_ASSETS_VMFARRAYCHUNKREADERFUNCTOR_H

#include "assets/ChuffObj.h"

#include <cstddef>

// Receives the items of an array chunk one by one.
template <class T>
class VMFArrayChunkReaderFunctor {
public:
  virtual ~VMFArrayChunkReaderFunctor() = default;
  // Makes room for about that many items.
  virtual void reserve(size_t count) = 0;
  virtual void add(const T& item) = 0;
  // What the chunk's reader returns.
  virtual ChuffObj* result() = 0;
};

#endif
