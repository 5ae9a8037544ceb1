#include "vm/StoreIDStringInto.h"

#include "assets/VMFChunkReader.h"
#include "util/NameTable.h"

StoreIDStringInto::~StoreIDStringInto() = default;

void StoreIDStringInto::reserve(size_t count) { mTarget->reserve(mTarget->size() + count); }

void StoreIDStringInto::add(const IDStringPair& item) { setStringAt(*mTarget, item.id(), item.name()); }

ChuffObj* StoreIDStringInto::result() { return VMFChunkReader::sharedEmptyObject(); }
