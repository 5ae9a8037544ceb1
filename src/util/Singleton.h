#ifndef QV_UTIL_SINGLETON_H
#define QV_UTIL_SINGLETON_H

#include "util/SingletonBase.h"

// A manager that exists once per process: class Manager : public
// Singleton<Manager>. The instance is made on the first getInstance() with
// the default constructor and registered for deletion at shut-down.
template <class T>
class Singleton : public SingletonBase {
public:
  static T* getInstance() {
    if (sInstance == nullptr) {
      T* made = new T;  // a throwing constructor frees the storage itself
      sInstance = made;
      registerInstance(made);
    }
    return sInstance;
  }

protected:
  Singleton() = default;
  // Forgets the instance, so that a use after shut-down makes a new one
  // instead of reaching a deleted object.
  ~Singleton() override {
    if (static_cast<Singleton*>(sInstance) == this) sInstance = nullptr;
  }

private:
  static T* sInstance;
};

template <class T>
T* Singleton<T>::sInstance = nullptr;

#endif
