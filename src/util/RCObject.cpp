#include "util/RCObject.h"

RCObject::~RCObject() = default;

RCObject* RCObject::addRef() {
  ++mRefCount;
  return this;
}

void RCObject::release() {
  if (--mRefCount <= 0) destroy();
}

void RCObject::destroy() { delete this; }
