#ifndef QV_VM_STRINGREADER_H
#define QV_VM_STRINGREADER_H

#include "vm/StoreIDStringInto.h"
#include "assets/VMFArrayChunkReader.h"

// SS: (ID, short text) pairs stored into the string constants.
using StringReader = VMFArrayChunkReader<IDStringPair, StoreIDStringInto>;

#endif
