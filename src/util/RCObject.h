#ifndef QV_UTIL_RCOBJECT_H
#define QV_UTIL_RCOBJECT_H

// Base of objects shared by several owners. The count starts at 0; an
// RCPtr (or an explicit addRef) takes a reference, and the release that
// brings the count to 0 or below destroys the object at once.
class RCObject {
public:
  RCObject() = default;
  // A copy is a new object: it starts without references of its own.
  RCObject(const RCObject&) : mRefCount(0) {}
  RCObject& operator=(const RCObject&) { return *this; }
  virtual ~RCObject();

  // Inline: counts are taken and given back on hot paths (a VM call holds
  // its caller's code); no owner counts differently.
  RCObject* addRef() {
    ++mRefCount;
    return this;
  }
  void release() {
    if (--mRefCount <= 0) destroy();
  }
  // Ends the object when its last reference goes; deletes it through its
  // virtual destructor unless a subclass disposes of it otherwise.
  virtual void destroy();

  int getRefCount() const { return mRefCount; }

private:
  int mRefCount = 0;
};

#endif
