#ifndef QV_VM_ICEFIELD_H
#define QV_VM_ICEFIELD_H

#include <cstdint>

// A field of ICE objects named once in native code and resolved to its
// index on first use (ICEobj). The index is kept, so one ICEfield serves
// objects of one class only.
class ICEfield {
public:
  static constexpr int32_t kUnresolved = -1;

  explicit ICEfield(const char* name) : mName(name) {}

  const char* getName() const { return mName; }
  int32_t getIndex() const { return mIndex; }
  void setIndex(int32_t index) { mIndex = index; }

private:
  const char* mName;
  int32_t mIndex = kUnresolved;
};

#endif
