#ifndef QV_ASSETS_VMFVECTORREADER_H
#define QV_ASSETS_VMFVECTORREADER_H

#include "assets/VMFArrayChunkReader.h"
#include "assets/VectorAppend.h"

// An array chunk whose item values are appended to a vector.
template <class T>
using VMFVectorReader = VMFArrayChunkReader<T, VectorAppend<T>>;

#endif
