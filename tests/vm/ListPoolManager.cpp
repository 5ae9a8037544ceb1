/*
 * Hands out blocks of a fixed range of items from a list that covers the range without gaps,
 * ordered by offset. Callers hold small numbers; a table maps each to its list position, which
 * stays valid while other blocks are split or joined, because std::list keeps iterators to
 * untouched elements. allocate() finds or cuts a block and buildReference() gives it a slot;
 * release() undoes both, and the accessors go through lookup().
 */
#include "vm/ListPoolManager.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"

#include <iostream>

const char* const ListPoolManager::kInvalidReference = "0 < pr && pr <= static_cast<PoolReference>(mRefTableSize)";

namespace {
const char* const kFreeReference = "mRefTable[pr] != mPool.end()";
}

// Starts with one free block over the whole range. The table gets two empty slots: the unused
// index 0 and slot 1, the free one kept at the end.
ListPoolManager::ListPoolManager(int32_t size) : mSize(size < 0 ? 0 : size), mRefTableSize(1) {
  mPool.push_back(PoolItem{mSize, 0, 0});
  mRefTable.assign(2, mPool.end());
}

ListPoolManager::Block ListPoolManager::lookup(PoolReference pr) const {
  if (!(0 < pr && pr <= static_cast<PoolReference>(mRefTableSize))) QV_THROW(VmInternalError, kInvalidReference);
  Block block = mRefTable[pr];
  // A freed reference names no block: using it is as wrong as using one
  // that was never handed out.
  if (block == mPool.end()) QV_THROW(VmInternalError, kFreeReference);
  return block;
}

PoolReference ListPoolManager::allocate(int32_t n) {
  if (n < 0) return kNoPoolReference;
  for (Block it = mPool.begin(); it != mPool.end(); ++it) {
    if (it->refcount == 0 && it->length == n) {
      it->refcount = 1;
      mUsed += n;
      return buildReference(it);
    }
  }
  // Reached only when no free block fits exactly, so larger ones are cut up last. Taking 3 from a
  // free block of 10 at offset 0 gives 3 at 0 and leaves 7 free at 3.
  for (Block it = mPool.begin(); it != mPool.end(); ++it) {
    if (it->refcount == 0 && it->length > n) {
      Block taken = mPool.insert(it, PoolItem{n, it->offset, 1});
      it->offset += n;
      it->length -= n;
      mUsed += n;
      return buildReference(taken);
    }
  }
  ErrorLog::printError("Out of memory in VM Heap.");
  return kNoPoolReference;
}

PoolReference ListPoolManager::buildReference(Block block) {
  for (int32_t i = 1; i <= mRefTableSize; ++i) {
    if (mRefTable[static_cast<size_t>(i)] != mPool.end()) continue;
    mRefTable[static_cast<size_t>(i)] = block;
    // The last slot was just used, so a new empty one is appended; that is why the search finds a
    // slot each time.
    if (i == mRefTableSize) {
      mRefTable.push_back(mPool.end());
      ++mRefTableSize;
    }
    return static_cast<PoolReference>(i);
  }
  ErrorLog::fatalError("build Reference overran its sentinel (%ld) in ListPoolManager!\n", static_cast<long>(mRefTableSize));
}

void ListPoolManager::addRef(PoolReference pr) { ++lookup(pr)->refcount; }

bool ListPoolManager::release(PoolReference pr) {
  if (!(0 < pr && pr <= static_cast<PoolReference>(mRefTableSize))) QV_THROW(VmInternalError, kInvalidReference);
  // A slot already freed answers false here, where lookup() would throw.
  if (mRefTable[pr] == mPool.end()) return false;
  Block it = mRefTable[pr];
  if (it->refcount == 0) QV_THROW(VmInternalError, "it->refcount != 0");
  if (--it->refcount > 0) return false;
  // Must come before the joins, which change the length.
  mUsed -= it->length;

  Block next = std::next(it);
  if (next != mPool.end()) {
    if (it->offset + it->length != next->offset) QV_THROW(VmInternalError, "(it->offset + it->length) == it2->offset");
    if (next->refcount == 0) {
      it->length += next->length;
      mPool.erase(next);
    }
  }
  if (it != mPool.begin()) {
    Block previous = std::prev(it);
    if (previous->offset + previous->length != it->offset) {
      QV_THROW(VmInternalError, "(it2->offset + it2->length) == it->offset");
    }
    if (previous->refcount == 0) {
      previous->length += it->length;
      mPool.erase(it);
    }
  }
  // Cleared through pr, since the block itself may have been erased by the join with its
  // predecessor.
  mRefTable[pr] = mPool.end();
  return true;
}

bool ListPoolManager::isLastReference(PoolReference pr) const { return lookup(pr)->refcount == 1; }
int32_t ListPoolManager::getOffset(PoolReference pr) const { return lookup(pr)->offset; }
int32_t ListPoolManager::getLength(PoolReference pr) const { return lookup(pr)->length; }
int32_t ListPoolManager::getRefCount(PoolReference pr) const { return lookup(pr)->refcount; }

void ListPoolManager::checkConsistency() const {
  for (auto it = mPool.begin(); it != mPool.end(); ++it) {
    auto next = std::next(it);
    if (next == mPool.end()) break;
    if (it->offset + it->length == next->offset) continue;
    // Prints the whole list, not just the two blocks that fail to meet.
    for (const PoolItem& item : mPool) {
      std::cout << "PoolItem: ref: " << item.refcount << " @ " << item.offset << " + " << item.length << " = "
                << item.offset + item.length << "\n";
    }
    ErrorLog::printErrorAndSuspend("VM Heap Pool is inconsistent, offset = %ld!\n", static_cast<long>(it->offset));
  }
}
