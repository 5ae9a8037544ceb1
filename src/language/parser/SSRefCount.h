#ifndef QV_LANGUAGE_PARSER_SSREFCOUNT_H
#define QV_LANGUAGE_PARSER_SSREFCOUNT_H

#include <cstdint>

// Base of the runtime's shared objects (lexemes, parser stack elements).
// A factory hands a new object over with count 0; the first holder (an
// SSRef) raises it to 1, and the release of the last holder destroys it.
class SSRefCount {
public:
  SSRefCount() = default;
  SSRefCount(const SSRefCount&) = delete;
  SSRefCount& operator=(const SSRefCount&) = delete;

  virtual void addRef();
  // Each class deletes itself the way it was made.
  virtual void destroy() = 0;
  // Drops one reference; at zero, with deleteWhenZero, the object is
  // destroyed. Releasing an object whose count is already 0 is error 28.
  virtual void release(bool deleteWhenZero);
  virtual ~SSRefCount();

  int32_t refCount() const { return mRefCount; }

  // The hand-over of a new object: count 1, then back to 0 without deleting.
  void handOver();

private:
  int32_t mRefCount = 1;
};

#endif
