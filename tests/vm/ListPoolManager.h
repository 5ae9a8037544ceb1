#ifndef QV_TESTS_VM_LISTPOOLMANAGER_H
#define QV_TESTS_VM_LISTPOOLMANAGER_H

#include "vm/PoolItem.h"
#include "vm/PoolReference.h"

#include <cstdint>
#include <list>
#include <vector>

// The heap's block allocator as it was first written, over a list of every
// block: kept as the reference the allocator in use is compared with. The items 0 .. size-1 are tiled by
// consecutive blocks, each free or allocated; an allocated block is known by
// its PoolReference, through which its offset is looked up on every access.
// Blocks never move while allocated, so references stay valid until freed.
//
// Allocation takes the first free block of exactly the asked length, else
// splits the first longer one (the front part is taken). Release frees a
// block when its count reaches 0 and joins it with free neighbours, so no two
// free blocks ever touch. The reference table never shrinks; freed slots are
// reused lowest first.
//
// Every operation that takes a reference checks it: a reference outside the
// table, or one whose slot is free, raises VmInternalError after the trace
// stack has been written to the log.
class ListPoolManager {
public:
  explicit ListPoolManager(int32_t size);
  ListPoolManager(const ListPoolManager&) = delete;
  ListPoolManager& operator=(const ListPoolManager&) = delete;

  // A block of n items with count 1; 0 when no free block is large enough
  // ("Out of memory in VM Heap." is logged) or n is negative.
  PoolReference allocate(int32_t n);
  void addRef(PoolReference pr);
  // Drops one reference; true when that freed the block.
  bool release(PoolReference pr);
  bool isLastReference(PoolReference pr) const;
  int32_t getOffset(PoolReference pr) const;
  int32_t getLength(PoolReference pr) const;
  int32_t getRefCount(PoolReference pr) const;

  int32_t getSize() const { return mSize; }
  // Items in blocks whose count is above 0.
  int32_t getUsed() const { return mUsed; }
  int32_t getAllocatedSize() const { return mUsed; }
  int32_t getRefTableSize() const { return mRefTableSize; }

  // Diagnostic: reports blocks that do not meet their successor.
  void checkConsistency() const;

  // The text of the reference check, for the errors raised by the heap too.
  static const char* const kInvalidReference;

private:
  using Block = std::list<PoolItem>::iterator;

  Block lookup(PoolReference pr) const;
  PoolReference buildReference(Block block);

  int32_t mSize;
  int32_t mUsed = 0;
  std::list<PoolItem> mPool;       // ordered by offset
  std::vector<Block> mRefTable;    // mPool.end() marks a free slot; index 0 unused
  int32_t mRefTableSize;           // highest valid reference; its slot is always free
};

#endif
