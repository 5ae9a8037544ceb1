#ifndef QV_VM_VMFVECTORREADER_H
#define QV_VM_VMFVECTORREADER_H

#include "vm/VMFArrayChunkReader.h"
#include "vm/VectorAppend.h"

// An array chunk whose item values are appended to a vector.
template <class T>
using VMFVectorReader = VMFArrayChunkReader<T, VectorAppend<T>>;

#endif
