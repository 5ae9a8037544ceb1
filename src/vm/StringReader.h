#ifndef QV_VM_STRINGREADER_H
#define QV_VM_STRINGREADER_H

#include "assets/VMFArrayChunkReader.h"
#include "vm/StoreIDStringInto.h"

// SS: (ID, short text) pairs stored into the string constants.
using StringReader = VMFArrayChunkReader<IDStringPair, StoreIDStringInto>;

#endif
