#ifndef QV_TEMPLATE_CLEANUP_H
#define QV_TEMPLATE_CLEANUP_H

#include "util/SingletonBase.h"

namespace kint {

// The clean-ups that run after every template run.
constexpr int kRunCleanups = 103;
// The clean-ups that the embedding interface's destructor runs.
constexpr int kEmbeddingCleanups = 104;

// Base of objects that must act after a template run. Each object registers
// itself at the end of the list of its family when constructed and leaves it
// when destroyed; runAll calls run of every registered object in
// registration order. The list is a single instance deleted at shut-down
// with the others; an object destroyed after that leaves it alone.
template <int Family>
class Cleanup {
public:
  Cleanup();
  virtual ~Cleanup();
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;

  virtual void run() = 0;

  static void runAll();

  struct Registration {
    Registration* mPrevious;
    Registration* mNext;
    Cleanup* mOwner;
  };

  // A doubly linked list, with a sentinel, of the registered objects.
  class CleanupList : public SingletonBase {
  public:
    CleanupList() {
      mSentinel.mPrevious = &mSentinel;
      mSentinel.mNext = &mSentinel;
      mSentinel.mOwner = nullptr;
    }
    ~CleanupList() override {
      while (mSentinel.mNext != &mSentinel) remove(mSentinel.mNext);
      if (sList == this) sList = nullptr;
    }
    void append(Registration* registration) {
      registration->mPrevious = mSentinel.mPrevious;
      registration->mNext = &mSentinel;
      mSentinel.mPrevious->mNext = registration;
      mSentinel.mPrevious = registration;
    }
    static void remove(Registration* registration) {
      registration->mPrevious->mNext = registration->mNext;
      registration->mNext->mPrevious = registration->mPrevious;
      registration->mPrevious = nullptr;
      registration->mNext = nullptr;
    }
    Registration* first() { return mSentinel.mNext; }
    Registration* end() { return &mSentinel; }

    static CleanupList* instance() {
      if (sList == nullptr) {
        sList = new CleanupList;
        SingletonBase::registerInstance(sList);
      }
      return sList;
    }

    static inline CleanupList* sList = nullptr;

  private:
    Registration mSentinel;
  };

private:
  Registration mRegistration;
};

template <int Family>
Cleanup<Family>::Cleanup() {
  mRegistration.mOwner = this;
  CleanupList::instance()->append(&mRegistration);
}

template <int Family>
Cleanup<Family>::~Cleanup() {
  if (CleanupList::sList != nullptr && mRegistration.mNext != nullptr) CleanupList::remove(&mRegistration);
}

template <int Family>
void Cleanup<Family>::runAll() {
  CleanupList* list = CleanupList::instance();
  for (Registration* entry = list->first(); entry != list->end();) {
    Registration* next = entry->mNext;
    entry->mOwner->run();
    entry = next;
  }
}

}  // namespace kint

#endif
