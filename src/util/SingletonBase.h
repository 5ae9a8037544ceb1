#ifndef QV_UTIL_SINGLETONBASE_H
#define QV_UTIL_SINGLETONBASE_H

// Base of every object that exists once per process and lives until
// shut-down. Instances are recorded in one registry in the order they were
// created; destroyAll deletes them newest first, so an instance built on top
// of another is gone before the one it relies on.
class SingletonBase {
public:
  SingletonBase() = default;
  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;
  virtual ~SingletonBase();

  // Appends an instance to the registry.
  static void registerInstance(SingletonBase* instance);

  // Deletes every registered instance, the last registered first, and
  // empties the registry. An instance registered by a destructor during
  // this call is deleted in a later pass of the same loop.
  static void destroyAll();
};

#endif
