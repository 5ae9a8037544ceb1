#include "vm/PoolManager.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/ItemMarks.h"

#include <cstdint>
#include <iostream>

const char* const PoolManager::kInvalidReference = "0 < pr && pr <= static_cast<PoolReference>(mRefTableSize)";

namespace {
const char* const kFreeReference = "mRefTable[pr] != mPool.end()";
}

PoolManager::PoolManager(int32_t size) : mSize(size < 0 ? 0 : size), mRefTableSize(1) {
  mHead = newBlock(PoolItem{mSize, 0, 0});
  mBlocks[static_cast<size_t>(mHead)].previous = kNone;
  mBlocks[static_cast<size_t>(mHead)].next = kNone;
  linkFree(mHead);
  mRefs.assign(2, Ref{kNone, 0, 0, 0});
  mFreeReferences.assign(1, 0);
}

void PoolManager::throwInvalidReference() { QV_THROW(VmInternalError, kInvalidReference); }

// A freed reference names no block: using it is as wrong as using one that
// was never handed out.
void PoolManager::throwFreeReference() { QV_THROW(VmInternalError, kFreeReference); }

int32_t PoolManager::newBlock(const PoolItem& item) {
  int32_t index = 0;
  if (mSpareBlocks.empty()) {
    index = static_cast<int32_t>(mBlocks.size());
    mBlocks.push_back(Block{item, kNone, kNone, kNone, kNone, 0});
  } else {
    index = mSpareBlocks.back();
    mSpareBlocks.pop_back();
    mBlocks[static_cast<size_t>(index)] = Block{item, kNone, kNone, kNone, kNone, 0};
  }
  return index;
}

QV_VM_ALWAYS_INLINE void PoolManager::linkFree(int32_t index) {
  // After every longer free block, before the others; at the end where
  // none is shorter.
  const Block* const blocks = mBlocks.data();
  const int32_t length = blocks[index].item.length;
  if (mLastFree != kNone && blocks[mLastFree].item.length >= length) {
    linkFreeAfter(index, mLastFree);
    return;
  }
  int32_t before = kNone;
  for (int32_t i = mFirstFree; i != kNone && blocks[i].item.length > length; i = blocks[i].nextFree) before = i;
  linkFreeAfter(index, before);
}

QV_VM_ALWAYS_INLINE void PoolManager::linkFreeAfter(int32_t index, int32_t before) {
  Block* const blocks = mBlocks.data();
  const int32_t after = before != kNone ? blocks[before].nextFree : mFirstFree;
  Block& b = blocks[index];
  b.previousFree = before;
  b.nextFree = after;
  if (before != kNone) {
    blocks[before].nextFree = index;
  } else {
    mFirstFree = index;
  }
  if (after != kNone) {
    blocks[after].previousFree = index;
  } else {
    mLastFree = index;
  }
}

QV_VM_ALWAYS_INLINE void PoolManager::unlinkFree(int32_t index) {
  Block& b = mBlocks[static_cast<size_t>(index)];
  if (b.previousFree != kNone) {
    mBlocks[static_cast<size_t>(b.previousFree)].nextFree = b.nextFree;
  } else {
    mFirstFree = b.nextFree;
  }
  if (b.nextFree != kNone) {
    mBlocks[static_cast<size_t>(b.nextFree)].previousFree = b.previousFree;
  } else {
    mLastFree = b.previousFree;
  }
  b.previousFree = kNone;
  b.nextFree = kNone;
}

QV_VM_ALWAYS_INLINE void PoolManager::freeBlockGrew(int32_t index) {
  const Block& b = mBlocks[static_cast<size_t>(index)];
  if (b.previousFree != kNone && mBlocks[static_cast<size_t>(b.previousFree)].item.length < b.item.length) moveFreeUp(index);
}

QV_VM_ALWAYS_INLINE void PoolManager::freeBlockShrank(int32_t index) {
  const Block& b = mBlocks[static_cast<size_t>(index)];
  if (b.nextFree != kNone && mBlocks[static_cast<size_t>(b.nextFree)].item.length > b.item.length) moveFreeDown(index);
}

void PoolManager::moveFreeUp(int32_t index) {
  const Block* const blocks = mBlocks.data();
  const int32_t length = blocks[index].item.length;
  int32_t before = blocks[index].previousFree;
  unlinkFree(index);
  while (before != kNone && blocks[before].item.length < length) before = blocks[before].previousFree;
  linkFreeAfter(index, before);
}

void PoolManager::moveFreeDown(int32_t index) {
  const Block* const blocks = mBlocks.data();
  const int32_t length = blocks[index].item.length;
  int32_t before = blocks[index].nextFree;
  unlinkFree(index);
  while (blocks[before].nextFree != kNone && blocks[blocks[before].nextFree].item.length > length) {
    before = blocks[before].nextFree;
  }
  linkFreeAfter(index, before);
}

QV_VM_ALWAYS_INLINE void PoolManager::removeBlock(int32_t index) {
  Block& b = mBlocks[static_cast<size_t>(index)];
  if (b.previous != kNone) {
    mBlocks[static_cast<size_t>(b.previous)].next = b.next;
  } else {
    mHead = b.next;
  }
  if (b.next != kNone) mBlocks[static_cast<size_t>(b.next)].previous = b.previous;
  mSpareBlocks.push_back(index);
}

bool PoolManager::isBefore(int32_t a, int32_t b) const {
  const PoolItem& first = mBlocks[static_cast<size_t>(a)].item;
  const PoolItem& second = mBlocks[static_cast<size_t>(b)].item;
  if (first.offset != second.offset) return first.offset < second.offset;
  // Blocks of one offset are empty ones before the block that starts
  // there: their order is the list's.
  for (int32_t i = mBlocks[static_cast<size_t>(a)].next; i != kNone; i = mBlocks[static_cast<size_t>(i)].next) {
    if (i == b) return true;
    if (mBlocks[static_cast<size_t>(i)].item.offset != first.offset) break;
  }
  return false;
}

PoolReference PoolManager::newReference() {
  const PoolReference pr = static_cast<PoolReference>(mRefTableSize);
  mRefs.push_back(Ref{kNone, 0, 0, 0});
  ++mRefTableSize;
  if (static_cast<size_t>(mRefTableSize) / 64 >= mFreeReferences.size()) mFreeReferences.push_back(0);
  return pr;
}

QV_VM_ALWAYS_INLINE PoolReference PoolManager::buildReference(int32_t index) {
  PoolReference pr = mLowestFree;
  if (pr != kNoFreeReference) {
    // The lowest free slot is taken; the next one up becomes the lowest.
    size_t word = pr / 64;
    mFreeReferences[word] &= mFreeReferences[word] - 1;
    while (word < mFreeReferences.size() && mFreeReferences[word] == 0) ++word;
    mLowestFree = word == mFreeReferences.size()
                      ? kNoFreeReference
                      : static_cast<PoolReference>(word * 64 + static_cast<size_t>(__builtin_ctzll(mFreeReferences[word])));
  } else {
    pr = newReference();
  }
  const PoolItem& item = mBlocks[static_cast<size_t>(index)].item;
  mRefs[pr] = Ref{index, 1, item.offset, item.length};
  return pr;
}

PoolReference PoolManager::allocateBlock(int32_t n, int32_t& offset) {
  if (n < 0) return kNoPoolReference;
  if (!mParked.empty()) settleParked();
  const Choice choice = chooseFree(n);
  if (choice.exact != kNone || choice.longer != kNone) return takeFree(n, choice, offset);
  ErrorLog::printError("Out of memory in VM Heap.");
  return kNoPoolReference;
}

bool PoolManager::allocateIfRoom(int32_t n, PoolReference& pr, int32_t& offset) {
  if (n < 0) return false;
  if (!mParked.empty()) settleParked();
  const Choice choice = chooseFree(n);
  if (choice.exact == kNone && choice.longer == kNone) return false;
  // The block records and the counts stay where they are, so that a count found before
  // (countSlot) is still the block's.
  if (choice.exact == kNone && mSpareBlocks.empty() && mBlocks.size() == mBlocks.capacity()) return false;
  if (mLowestFree == kNoFreeReference && mRefs.size() == mRefs.capacity()) return false;
  pr = takeFree(n, choice, offset);
  if (mItemMarks != nullptr) unmarkItems(mItemMarks, offset, n);
  return true;
}

QV_VM_ALWAYS_INLINE PoolManager::Choice PoolManager::chooseFree(int32_t n) const {
  Choice choice;
  if (mFirstFree != kNone && mBlocks[static_cast<size_t>(mFirstFree)].nextFree == kNone) {
    // One free block, most often the heap's unused end: nothing to choose.
    const int32_t length = mBlocks[static_cast<size_t>(mFirstFree)].item.length;
    if (length == n) {
      choice.exact = mFirstFree;
    } else if (length > n) {
      choice.longer = mFirstFree;
    }
  } else if (n > 0) {
    // Free blocks never overlap, so no two that are not empty start at
    // one offset: the lowest offset alone decides. The longest come first:
    // the look ends at the first one shorter than n.
    const Block* const blocks = mBlocks.data();
    int32_t exactOffset = INT32_MAX;
    int32_t longerOffset = INT32_MAX;
    for (int32_t i = mFirstFree; i != kNone && blocks[i].item.length >= n; i = blocks[i].nextFree) {
      const int32_t length = blocks[i].item.length;
      const int32_t at = blocks[i].item.offset;
      if (length == n) {
        if (at < exactOffset) {
          choice.exact = i;
          exactOffset = at;
        }
      } else if (length > n && at < longerOffset) {
        choice.longer = i;
        longerOffset = at;
      }
    }
    if (choice.exact != kNone) choice.longer = kNone;
  } else {
    // Empty free blocks may share an offset with each other and with the
    // block after them: the order of the blocks decides.
    for (int32_t i = mFirstFree; i != kNone; i = mBlocks[static_cast<size_t>(i)].nextFree) {
      const int32_t length = mBlocks[static_cast<size_t>(i)].item.length;
      if (length == n) {
        if (choice.exact == kNone || isBefore(i, choice.exact)) choice.exact = i;
      } else if (length > n && choice.exact == kNone) {
        if (choice.longer == kNone || isBefore(i, choice.longer)) choice.longer = i;
      }
    }
    if (choice.exact != kNone) choice.longer = kNone;
  }
  return choice;
}

QV_VM_ALWAYS_INLINE PoolReference PoolManager::takeFree(int32_t n, const Choice& choice, int32_t& offset) {
  int32_t taken = choice.exact;
  if (taken != kNone) {
    unlinkFree(taken);
    mBlocks[static_cast<size_t>(taken)].item.refcount = 1;
  } else {
    // The front part is taken: a new block before the free one, which
    // keeps its place in the free list. A spare record is reused in place.
    const int32_t longer = choice.longer;
    const PoolItem item{n, mBlocks[static_cast<size_t>(longer)].item.offset, 1};
    if (mSpareBlocks.empty()) {
      taken = newBlock(item);
    } else {
      taken = mSpareBlocks.back();
      mSpareBlocks.pop_back();
      Block& record = mBlocks[static_cast<size_t>(taken)];
      record.item = item;
      record.previousFree = kNone;
      record.nextFree = kNone;
    }
    Block& rest = mBlocks[static_cast<size_t>(longer)];
    Block& front = mBlocks[static_cast<size_t>(taken)];
    front.previous = rest.previous;
    front.next = longer;
    if (rest.previous != kNone) {
      mBlocks[static_cast<size_t>(rest.previous)].next = taken;
    } else {
      mHead = taken;
    }
    rest.previous = taken;
    rest.item.offset += n;
    rest.item.length -= n;
    freeBlockShrank(longer);
    noteFreeBlock(rest.item);
  }
  offset = mBlocks[static_cast<size_t>(taken)].item.offset;
  mUsed += n;
  return buildReference(taken);
}

bool PoolManager::releaseUnparked(int32_t index, PoolReference pr) {
  // Parked blocks were released before this one: they are freed first.
  if (!mParked.empty()) settleParked();
  Block& b = mBlocks[static_cast<size_t>(index)];
  if (mRefs[pr].count == 0) QV_THROW(VmInternalError, "it->refcount != 0");
  // Whatever the count was, the free slot's shows no valid reference.
  mRefs[pr].count = 0;
  b.item.refcount = 0;
  mUsed -= b.item.length;
  freeBlock(index, pr);
  return true;
}

bool PoolManager::releaseOrParkApart(int32_t index, PoolReference pr, bool marked) {
  const Block& b = mBlocks[static_cast<size_t>(index)];
  // Not empty, so that no other candidate of an allocation starts where
  // it does; its release would join no block before it; its reference
  // would be the lowest free one.
  const bool parkable = b.item.length > 0 && mLowestFree > pr &&
                        (b.previous == kNone || mBlocks[static_cast<size_t>(b.previous)].item.refcount != 0);
  if (parkable && mParked.empty()) {
    const bool nextFree = b.next != kNone && mBlocks[static_cast<size_t>(b.next)].item.refcount == 0;
    // Joined with an empty free block, the allocation would take that
    // block's record whole.
    if (nextFree && mBlocks[static_cast<size_t>(b.next)].item.length == 0) return releaseUnparked(index, pr);
    mParkedApart = true;
    mParkedAfter = nextFree ? b.next : kNone;
    mParkedEnd = b.item.offset + b.item.length + (nextFree ? mBlocks[static_cast<size_t>(b.next)].item.length : 0);
  } else if (!parkable || !mParkedApart || b.next != mParked.back().index || pr >= mParked.back().reference) {
    return releaseUnparked(index, pr);
  }
  mRefs[pr].block = kNone;
  mUsed -= b.item.length;
  mParked.push_back(Parked{index, pr, b.item.length, marked ? kNone : b.item.length});
  return true;
}

bool PoolManager::parkedIsChosen(int32_t n) {
  // As allocateBlock would choose after the chain's release: the block of
  // exactly n at the lowest offset, else the lowest longer one. The chain
  // and the free block after it join into one block at the last parked
  // block's offset; every other free block is as it is.
  // The chain is one run of items, from the last parked block to the end
  // of the first, and the free block after it.
  const int32_t at = mBlocks[static_cast<size_t>(mParked.back().index)].item.offset;
  if (mChosen.valid && mChosen.n == n && mChosen.at == at && mChosen.end == mParkedEnd && mChosen.after == mParkedAfter) {
    return true;
  }
  const int32_t joined = mParkedEnd - at;
  // Any other free block than the one after the chain (which joins it) is
  // taken before the chain where it is of length n and starts below it,
  // or, when the joined chain is longer than n, where it is of length n
  // anywhere, or longer and below it. The test for the block after the
  // chain comes last: a block that passes the others is rare.
  const Block* const blocks = mBlocks.data();
  bool chosen = true;
  if (joined == n) {
    for (int32_t i = mFirstFree; i != kNone && blocks[i].item.length >= n; i = blocks[i].nextFree) {
      if (blocks[i].item.length == n && blocks[i].item.offset <= at && i != mParkedAfter) {
        chosen = false;
        break;
      }
    }
  } else {
    for (int32_t i = mFirstFree; i != kNone && blocks[i].item.length >= n; i = blocks[i].nextFree) {
      const int32_t length = blocks[i].item.length;
      if ((length == n || blocks[i].item.offset <= at) && i != mParkedAfter) {
        chosen = false;
        break;
      }
    }
  }
  if (!chosen) {
    settleParked();
    return false;
  }
  mChosen = ChosenLook{true, n, at, mParkedEnd, mParkedAfter};
  return true;
}

void PoolManager::settleParked() {
  for (const Parked& parked : mParked) {
    mBlocks[static_cast<size_t>(parked.index)].item.refcount = 0;
    freeBlock(parked.index, parked.reference);
  }
  mParked.clear();
}

QV_VM_ALWAYS_INLINE void PoolManager::freeBlock(int32_t index, PoolReference pr) {
  const int32_t next = mBlocks[static_cast<size_t>(index)].next;
  const int32_t previous = mBlocks[static_cast<size_t>(index)].previous;
  const bool nextFree = next != kNone && mBlocks[static_cast<size_t>(next)].item.refcount == 0;
  const bool previousFree = previous != kNone && mBlocks[static_cast<size_t>(previous)].item.refcount == 0;
  if (nextFree && !previousFree) {
    // Only the free block after joins: it takes this one in.
    Block& after = mBlocks[static_cast<size_t>(next)];
    after.item.offset = mBlocks[static_cast<size_t>(index)].item.offset;
    after.item.length += mBlocks[static_cast<size_t>(index)].item.length;
    removeBlock(index);
    freeBlockGrew(next);
    noteFreeBlock(after.item);
  } else {
    if (nextFree) {
      mBlocks[static_cast<size_t>(index)].item.length += mBlocks[static_cast<size_t>(next)].item.length;
      unlinkFree(next);
      removeBlock(next);
    }
    if (previousFree) {
      mBlocks[static_cast<size_t>(previous)].item.length += mBlocks[static_cast<size_t>(index)].item.length;
      removeBlock(index);
      freeBlockGrew(previous);
      noteFreeBlock(mBlocks[static_cast<size_t>(previous)].item);
    } else {
      linkFree(index);
      noteFreeBlock(mBlocks[static_cast<size_t>(index)].item);
    }
  }
  mRefs[pr].block = kNone;
  // The bits cover every reference of the table (see buildReference).
  mFreeReferences[pr / 64] |= uint64_t{1} << (pr % 64);
  if (pr < mLowestFree) mLowestFree = pr;
}

uint32_t* PoolManager::noteAt(int32_t offset) {
  for (int32_t i = mHead; i != kNone; i = mBlocks[static_cast<size_t>(i)].next) {
    Block& b = mBlocks[static_cast<size_t>(i)];
    if (offset < b.item.offset || offset >= b.item.offset + b.item.length) continue;
    if (b.item.refcount == 0) return nullptr;
    // A parked block keeps its count but is free.
    for (const Parked& parked : mParked) {
      if (parked.index == i) return nullptr;
    }
    return &b.note;
  }
  return nullptr;
}

void PoolManager::checkConsistency() {
  if (!mParked.empty()) settleParked();
  for (int32_t i = mHead; i != kNone; i = mBlocks[static_cast<size_t>(i)].next) {
    const int32_t next = mBlocks[static_cast<size_t>(i)].next;
    if (next == kNone) break;
    const PoolItem& it = mBlocks[static_cast<size_t>(i)].item;
    if (it.offset + it.length == mBlocks[static_cast<size_t>(next)].item.offset) continue;
    for (int32_t j = mHead; j != kNone; j = mBlocks[static_cast<size_t>(j)].next) {
      const PoolItem& item = mBlocks[static_cast<size_t>(j)].item;
      int32_t count = 0;
      for (PoolReference pr = 1; item.refcount != 0 && pr < static_cast<PoolReference>(mRefTableSize); ++pr) {
        if (mRefs[pr].block == j) count = mRefs[pr].count;
      }
      std::cout << "PoolItem: ref: " << count << " @ " << item.offset << " + " << item.length << " = "
                << item.offset + item.length << "\n";
    }
    ErrorLog::printErrorAndSuspend("VM Heap Pool is inconsistent, offset = %ld!\n", static_cast<long>(it.offset));
  }
}
