#ifndef QV_TEMPLATE_LISTBUILDER_H
#define QV_TEMPLATE_LISTBUILDER_H

#include "template/Object.h"
#include "template/Ref.h"

namespace kint {

// Builds a new list term by term at its append position; what it built is
// released if it is not taken, so an error part-way leaves nothing behind.
class ListBuilder {
public:
  ListBuilder() = default;
  ~ListBuilder() { releaseObject(mHead); }
  ListBuilder(const ListBuilder&) = delete;
  ListBuilder& operator=(const ListBuilder&) = delete;

  void append(Object* value, Object* tag) { appendTerm(mTail, value, tag); }
  void appendNamed(Object* value, const char* name) { appendNamedTerm(mTail, value, name); }
  Object* head() const { return mHead; }
  // The link after the last cell, which may still be set to a tail.
  Object** tail() { return mTail; }
  Ref take() {
    Object* head = mHead;
    mHead = nullptr;
    mTail = &mHead;
    return Ref::adopt(head);
  }

private:
  Object* mHead = nullptr;
  Object** mTail = &mHead;
};

}  // namespace kint

#endif
