/*
 * Writes ID and text items straight into a string list it does not own.
 */
#include "vm/StoreIDStringInto.h"

#include "util/NameTable.h"
#include "assets/VMFChunkReader.h"

StoreIDStringInto::~StoreIDStringInto() = default;

// Sets capacity only: 3 entries plus 5 expected reserves 8.
void StoreIDStringInto::reserve(size_t count) { mTarget->reserve(mTarget->size() + count); }

void StoreIDStringInto::add(const IDStringPair& item) { setStringAt(*mTarget, item.id(), item.name()); }

ChuffObj* StoreIDStringInto::result() { return VMFChunkReader::sharedEmptyObject(); }
