#ifndef QV_UTIL_SINGLETONBASE_H
#define QV_UTIL_SINGLETONBASE_H

// Base of every manager that exists once per process. Each single instance
// registers itself when it is first made; at shut-down they are all deleted
// together, the newest first, so that a manager made on top of another is
// gone before the one it relies on. An instance deleted before then leaves
// the registry.
class SingletonBase {
public:
  SingletonBase() = default;
  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;
  virtual ~SingletonBase();

  // Appends an instance to the registry (in order of creation).
  static void registerInstance(SingletonBase* instance);

  // Deletes every registered instance, the last registered first. An
  // instance whose destructor makes another one is followed by the newcomer.
  static void destroyAll();
};

#endif
