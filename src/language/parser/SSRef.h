#ifndef QV_LANGUAGE_PARSER_SSREF_H
#define QV_LANGUAGE_PARSER_SSREF_H

#include "language/parser/SSException.h"
#include "util/Assert.h"

// Holds one reference to a shared runtime object, or none. Assigning adds
// the new reference before the old one is released, so assigning the held
// object to itself keeps it alive.
template <class T>
class SSRef {
public:
  SSRef() = default;
  SSRef(T* object) { assign(object); }  // NOLINT: holders take plain pointers
  SSRef(const SSRef& other) { assign(other.mObject); }
  SSRef& operator=(const SSRef& other) {
    assign(other.mObject);
    return *this;
  }
  SSRef& operator=(T* object) {
    assign(object);
    return *this;
  }
  virtual ~SSRef() {
    // A held reference keeps the count above zero, so the release cannot
    // fail; if it does, the object was released behind the holder's back.
    try {
      assign(nullptr);
    } catch (const SSException&) {
      QV_ASSERT(!"SSRef released an object with no reference left");
    }
  }

  T* get() const { return mObject; }
  T* operator->() const { return mObject; }
  T& operator*() const { return *mObject; }
  explicit operator bool() const { return mObject != nullptr; }

private:
  void assign(T* object) {
    if (object) object->addRef();
    T* old = mObject;
    mObject = object;
    if (old) old->release(true);
  }

  T* mObject = nullptr;
};

#endif
