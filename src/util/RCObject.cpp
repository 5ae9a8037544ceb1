/*
 * Ends a counted object with delete, so instances must come from new unless destroy is overridden.
 */
#include "util/RCObject.h"

RCObject::~RCObject() = default;

void RCObject::destroy() { delete this; }
