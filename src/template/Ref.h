#ifndef QV_TEMPLATE_REF_H
#define QV_TEMPLATE_REF_H

#include "template/Object.h"

#include <utility>

namespace kint {

// Holds one counted reference to a value and gives it back when it goes out
// of scope, so a value popped by an opcode is released also when an error
// leaves the opcode early.
class Ref {
public:
  Ref() = default;
  explicit Ref(Object* object) : mObject(object) { addRef(object); }
  // Takes over a reference the caller already holds.
  static Ref adopt(Object* object) {
    Ref ref;
    ref.mObject = object;
    return ref;
  }
  Ref(const Ref& other) : mObject(other.mObject) { addRef(mObject); }
  Ref(Ref&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
  Ref& operator=(Ref other) {
    std::swap(mObject, other.mObject);
    return *this;
  }
  ~Ref() { releaseObject(mObject); }

  Object* get() const { return mObject; }
  // Gives up the reference to the caller.
  Object* detach() {
    Object* object = mObject;
    mObject = nullptr;
    return object;
  }

private:
  Object* mObject = nullptr;
};

}  // namespace kint

#endif
