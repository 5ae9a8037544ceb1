#include "language/HeapTracker.h"

#include <cstdint>
#include <list>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

struct Allocation {
  void* mStorage;
  std::size_t mSize;
};

struct Entry {
  void* mStorage;
  HeapTracker* mObject;
};

// The tracked list (newest first) with an index by storage address, and the
// allocations whose constructors have not run yet. An allocation stays
// pending until the HeapTracker part that lies inside it is constructed, so
// objects made while the arguments of another new are evaluated are each
// entered under their own storage.
struct Registry {
  std::list<Entry> mEntries;
  std::unordered_map<void*, std::list<Entry>::iterator> mByStorage;
  std::vector<Allocation> mPending;
};

// Made on first use and never destroyed, so objects that outlive static
// destruction can still be deleted.
Registry& registry() {
  static Registry* sRegistry = new Registry;
  return *sRegistry;
}

bool inside(const void* object, const Allocation& allocation) {
  auto at = reinterpret_cast<std::uintptr_t>(object);
  auto start = reinterpret_cast<std::uintptr_t>(allocation.mStorage);
  return at >= start && at < start + allocation.mSize;
}

}  // namespace

void* HeapTracker::operator new(std::size_t size) {
  void* storage = ::operator new(size);
  try {
    registry().mPending.push_back({storage, size});
  } catch (...) {
    ::operator delete(storage);
    throw;
  }
  return storage;
}

void HeapTracker::operator delete(void* storage) noexcept(false) {
  if (!storage) return;
  Registry& r = registry();
  auto found = r.mByStorage.find(storage);
  if (found != r.mByStorage.end()) {
    r.mEntries.erase(found->second);
    r.mByStorage.erase(found);
    ::operator delete(storage);
    return;
  }
  // A constructor that threw: its storage never got an entry.
  for (auto pending = r.mPending.rbegin(); pending != r.mPending.rend(); ++pending) {
    if (pending->mStorage == storage) {
      r.mPending.erase(std::next(pending).base());
      ::operator delete(storage);
      return;
    }
  }
  throw MissingAddress();
}

HeapTracker::HeapTracker() {
  Registry& r = registry();
  if (r.mPending.empty() || !inside(this, r.mPending.back())) return;
  void* storage = r.mPending.back().mStorage;
  r.mEntries.push_front({storage, this});
  r.mByStorage.emplace(storage, r.mEntries.begin());
  r.mPending.pop_back();
}

HeapTracker::HeapTracker(const HeapTracker&) : HeapTracker() {}

HeapTracker::~HeapTracker() = default;

void HeapTracker::deleteAll() {
  Registry& r = registry();
  while (!r.mEntries.empty()) delete r.mEntries.front().mObject;
}

std::size_t HeapTracker::trackedCount() { return registry().mEntries.size(); }
