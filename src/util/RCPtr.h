#ifndef QV_UTIL_RCPTR_H
#define QV_UTIL_RCPTR_H

#include <cassert>
#include <cstddef>

// The owner handle of a reference-counted object (an RCObject subclass):
// holding one keeps the object alive; null is a valid value.
template <class T>
class RCPtr {
public:
  RCPtr(T* object = nullptr) : mPtr(object) { acquire(mPtr); }
  RCPtr(const RCPtr& other) : mPtr(other.mPtr) { acquire(mPtr); }
  ~RCPtr() { dispose(mPtr); }

  RCPtr& operator=(const RCPtr& other) { return *this = other.mPtr; }
  // The new object gains its reference before the old one loses its own, so
  // assigning the object already held leaves its count as it was.
  RCPtr& operator=(T* object) {
    acquire(object);
    T* old = mPtr;
    mPtr = object;
    dispose(old);
    return *this;
  }

  // Takes a reference to the object into a handle that holds none (a free
  // slot): what assignment does there, without looking at the old object.
  void adopt(T* object) {
    assert(mPtr == nullptr);
    acquire(object);
    mPtr = object;
  }

  // Exchanges the objects held; no count changes.
  void swap(RCPtr& other) {
    T* mine = mPtr;
    mPtr = other.mPtr;
    other.mPtr = mine;
  }

  T* get() const { return mPtr; }
  T& operator*() const { return *mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

  friend bool operator==(const RCPtr& a, const RCPtr& b) { return a.mPtr == b.mPtr; }
  friend bool operator!=(const RCPtr& a, const RCPtr& b) { return a.mPtr != b.mPtr; }
  friend bool operator==(const RCPtr& a, const T* b) { return a.mPtr == b; }
  friend bool operator!=(const RCPtr& a, const T* b) { return a.mPtr != b; }
  friend bool operator==(const RCPtr& a, std::nullptr_t) { return a.mPtr == nullptr; }
  friend bool operator!=(const RCPtr& a, std::nullptr_t) { return a.mPtr != nullptr; }
  friend bool operator<(const RCPtr& a, const RCPtr& b) { return a.mPtr < b.mPtr; }

private:
  static void acquire(T* object) {
    if (object != nullptr) object->addRef();
  }
  static void dispose(T* object) {
    if (object != nullptr) object->release();
  }

  T* mPtr;
};

#endif
