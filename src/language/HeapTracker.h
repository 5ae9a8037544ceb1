#ifndef QV_LANGUAGE_HEAPTRACKER_H
#define QV_LANGUAGE_HEAPTRACKER_H

#include <cstddef>

// The arena of a compilation. Every compiler object that a compile creates
// with new (symbols, symbol tables, types, syntax-tree nodes) derives from
// HeapTracker and is entered into one process-wide list when it is
// constructed; HeapTracker::deleteAll destroys every entry, newest first.
// That list is the only owner of those objects: no symbol, table, node or
// registry deletes another tracked object (see ICECompiler.h).
//
// Objects made on the stack or as members of another object are not
// entered; they end with their scope as usual.
class HeapTracker {
public:
  // Thrown by operator delete for storage that has no entry.
  class MissingAddress {};

  static void* operator new(std::size_t size);
  // Removes the entry of the storage and frees it. Storage that has no
  // entry (a second delete of the same object) is left alone, so it is
  // never freed twice, and MissingAddress is thrown.
  static void operator delete(void* storage) noexcept(false);

  // Destroys every tracked object, newest first. Each destructor may delete
  // further tracked objects itself; their entries go with them.
  static void deleteAll();
  // The number of tracked objects alive.
  static std::size_t trackedCount();

protected:
  HeapTracker();
  // A copy is a new object: it is tracked only when it was made with new.
  HeapTracker(const HeapTracker&);
  HeapTracker& operator=(const HeapTracker&) { return *this; }

public:
  virtual ~HeapTracker() = 0;
};

#endif
