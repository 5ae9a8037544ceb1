#ifndef QV_VM_POOLMANAGER_H
#define QV_VM_POOLMANAGER_H

#include "vm/PoolItem.h"
#include "vm/PoolReference.h"
#include "vm/VmInline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The block allocator behind one VM heap. The items 0 .. size-1 are tiled by
// consecutive blocks, each free or allocated; an allocated block is known by
// its PoolReference, through which its offset is looked up on every access.
// Blocks never move while allocated, so references stay valid until freed.
//
// Allocation takes the free block of exactly the asked length with the
// lowest offset, else splits the lowest free block that is longer (the
// front part is taken). Release frees a block when its count reaches 0 and
// joins it with free neighbours, so no two free blocks ever touch. The
// reference table never shrinks; freed slots are reused lowest first.
//
// The blocks are records in one array, linked in address order; the free
// ones are also linked among themselves, longest first, so allocation looks
// only at free blocks long enough for it; a reference is an index into a
// flat table: the lookups on every heap access are inline, the failure
// reports out of line.
//
// Every operation that takes a reference checks it: a reference outside the
// table, or one whose slot is free, raises VmInternalError after the trace
// stack has been written to the log.
class PoolManager {
public:
  explicit PoolManager(int32_t size);
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // A block of n items with count 1; 0 when no free block is large enough
  // ("Out of memory in VM Heap." is logged) or n is negative.
  PoolReference allocate(int32_t n) {
    int32_t offset = 0;
    return allocate(n, offset);
  }
  // The same, also giving the new block's offset (left as it was on failure).
  PoolReference allocate(int32_t n, int32_t& offset) {
    // The block released last, asked for again at once (a method's frame,
    // call after call): it is handed out as the full work would hand it out.
    if (takesParked(n)) return takeParked(offset);
    return allocateBlock(n, offset);
  }
  // Whether allocating n items hands back the block released last as it is
  // (then it cannot fail). Where other free blocks could be chosen over it,
  // they are looked at; when one would be, the parked blocks are freed.
  QV_VM_ALWAYS_INLINE bool takesParked(int32_t n) {
    if (mParked.empty() || n != mParked.back().length) return false;
    return !mParkedApart || parkedIsChosen(n);
  }
  // Whether allocating n items hands back the block released last as it
  // is, one that releaseMarked parked (a string's): then its offset.
  QV_VM_ALWAYS_INLINE bool takesParkedMarked(int32_t n, int32_t& offset) const {
    if (mParked.empty() || mParkedApart) return false;
    const Parked& parked = mParked.back();
    if (parked.length != n || parked.frameLength != kNone) return false;
    offset = mBlocks[static_cast<size_t>(parked.index)].item.offset;
    return true;
  }
  // The same as allocate(n, offset) where that cannot fail; false,
  // changing nothing and reporting nothing, anywhere else. The block
  // released last is the quick case; any other block's items are unmarked
  // in the item marks (setItemMarks), so that a caller may write values
  // over them at once, as over a parked block's (one parked by
  // releaseMarked is taken the full way, for its marks).
  // Neither the block records nor the counts move: a count slot found
  // before stays valid.
  QV_VM_ALWAYS_INLINE bool allocateFrame(int32_t n, PoolReference& pr, int32_t& offset) {
    if (!mParked.empty() && n == mParked.back().frameLength && (!mParkedApart || parkedIsChosen(n))) {
      pr = takeParked(offset);
      return true;
    }
    return allocateIfRoom(n, pr, offset);
  }
  // The heap's bit per item (64 to a word, as markItems writes them) that
  // allocateFrame clears over the items it hands out; null: none.
  void setItemMarks(uint64_t* marks) { mItemMarks = marks; }
  QV_VM_ALWAYS_INLINE void addRef(PoolReference pr) {
    blockIndex(pr);
    ++mRefs[pr].count;
  }
  // Drops one reference; true when that freed the block. A reference whose
  // slot is free holds nothing to drop: false.
  bool release(PoolReference pr) {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) throwInvalidReference();
    const int32_t index = mRefs[pr].block;
    if (index == kNone) return false;
    int32_t& count = mRefs[pr].count;
    if (count > 1) {
      --count;
      return false;
    }
    if (count == 1) return releaseSole(index, pr);
    return releaseUnparked(index, pr);
  }
  // Frees the block of a valid reference whose count is 1 (or raises, as
  // release does for a count of 0); true.
  bool releaseLast(PoolReference pr) {
    const int32_t index = blockIndex(pr);
    if (mRefs[pr].count == 1) return releaseSole(index, pr);
    return releaseUnparked(index, pr);
  }
  // The block record of a valid reference whose count is 1; -1, without a
  // report, for any other reference.
  QV_VM_ALWAYS_INLINE int32_t soleBlock(PoolReference pr) const {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return kNone;
    const int32_t index = mRefs[pr].block;
    // A slot holds a record's index or kNone, so a caller's test of the
    // result's sign is this one.
#if defined(__GNUC__)
    if (index < kNone) __builtin_unreachable();
#endif
    return index != kNone && mRefs[pr].count == 1 ? index : kNone;
  }
  // releaseLast of the block soleBlock found, its count still 1; true.
  // Marked: the block's items may hold the heap's marks (releaseMarked).
  QV_VM_ALWAYS_INLINE bool releaseSole(int32_t index, PoolReference pr, bool marked = false) {
    if (canPark(mBlocks[static_cast<size_t>(index)], pr)) return parkBefore(index, pr, marked);
    return releaseOrParkApart(index, pr, marked);
  }
  bool isLastReference(PoolReference pr) const {
    blockIndex(pr);
    return mRefs[pr].count == 1;
  }
  int32_t getOffset(PoolReference pr) const {
    blockIndex(pr);
    return mRefs[pr].offset;
  }
  int32_t getLength(PoolReference pr) const {
    blockIndex(pr);
    return mRefs[pr].length;
  }
  int32_t getRefCount(PoolReference pr) const {
    blockIndex(pr);
    return mRefs[pr].count;
  }
  // The count of a valid reference, to be changed in place; null, without
  // a report, for any other.
  QV_VM_ALWAYS_INLINE int32_t* countSlot(PoolReference pr) {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return nullptr;
    const int32_t index = mRefs[pr].block;
    return index == kNone ? nullptr : &mRefs[pr].count;
  }
  // The count of a valid reference, 0 for any other, without a report.
  QV_VM_ALWAYS_INLINE int32_t countOf(PoolReference pr) const {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return 0;
    const int32_t index = mRefs[pr].block;
    return index == kNone ? 0 : mRefs[pr].count;
  }

  // Drops one count of a valid reference whose block keeps others; false,
  // changing nothing and reporting nothing, for any other reference.
  QV_VM_ALWAYS_INLINE bool releaseShared(PoolReference pr) {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return false;
    // A free slot's count is 0 or 1 (see mRefs).
    int32_t& count = mRefs[pr].count;
    if (count < 2) return false;
    --count;
    return true;
  }

  // The block of a valid reference, without a report for any other.
  bool find(PoolReference pr, int32_t& offset, int32_t& length) const {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return false;
    const Ref& ref = mRefs[pr];
    if (ref.block == kNone) return false;
    offset = ref.offset;
    length = ref.length;
    return true;
  }

  // The block of a valid reference whose count is above 1, and that count
  // to be changed in place; null, without a report, for any other.
  QV_VM_ALWAYS_INLINE int32_t* findShared(PoolReference pr, int32_t& offset, int32_t& length) {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return nullptr;
    Ref& ref = mRefs[pr];
    if (ref.count < 2) return nullptr;
    offset = ref.offset;
    length = ref.length;
    return &ref.count;
  }

  // A word kept in an allocated block's record for the pool's user (the
  // heap: what it knows of a string's bytes); the pool never reads it.
  uint32_t getNote(PoolReference pr) const { return block(pr).note; }
  void setNote(PoolReference pr, uint32_t note) { block(pr).note = note; }
  // The note of a reference just handed out (valid: no check).
  QV_VM_ALWAYS_INLINE void setNewNote(PoolReference pr, uint32_t note) {
    mBlocks[static_cast<size_t>(mRefs[pr].block)].note = note;
  }
  // The note of the block soleBlock found.
  QV_VM_ALWAYS_INLINE uint32_t noteOfBlock(int32_t index) const { return mBlocks[static_cast<size_t>(index)].note; }
  // The block and note of a valid reference, without a report for any
  // other.
  bool find(PoolReference pr, int32_t& offset, int32_t& length, uint32_t*& note) {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) return false;
    const int32_t index = mRefs[pr].block;
    if (index == kNone) return false;
    Block& b = mBlocks[static_cast<size_t>(index)];
    offset = b.item.offset;
    length = b.item.length;
    note = &b.note;
    return true;
  }
  // The note of the allocated block that holds the item at the offset;
  // null where the item is free. Walks the blocks: for rare checks.
  uint32_t* noteAt(int32_t offset);
  // release of a block whose items the heap may have marked (a string's):
  // parked as any other, but allocateFrame takes it back only the full
  // way, which clears the marks of the items it hands out.
  bool releaseMarked(PoolReference pr) {
    const int32_t index = blockIndex(pr);
    int32_t& count = mRefs[pr].count;
    if (count > 1) {
      --count;
      return false;
    }
    if (count == 1) return releaseMarkedSole(index, pr);
    return releaseUnparked(index, pr);
  }
  // releaseMarked of the block soleBlock found, its count still 1; true.
  QV_VM_ALWAYS_INLINE bool releaseMarkedSole(int32_t index, PoolReference pr) {
    // Parked only where it lies just before the free space: a string's
    // block is most often asked for again at once where it is.
    if (canPark(mBlocks[static_cast<size_t>(index)], pr)) return parkBefore(index, pr, true);
    return releaseUnparked(index, pr);
  }

  int32_t getSize() const { return mSize; }
  // Items in blocks whose count is above 0.
  int32_t getUsed() const { return mUsed; }
  int32_t getAllocatedSize() const { return mUsed; }
  int32_t getRefTableSize() const { return mRefTableSize; }

  // Diagnostic: reports blocks that do not meet their successor.
  void checkConsistency();

  // The text of the reference check, for the errors raised by the heap too.
  static const char* const kInvalidReference;

private:
  static constexpr int32_t kNone = -1;

  // item.refcount is 1 while the block is allocated or parked, 0 while it
  // is free; the count itself is kept per reference (mRefs).
  struct Block {
    PoolItem item;
    int32_t previous;  // neighbours in address order
    int32_t next;
    int32_t previousFree;  // neighbours in the list of free blocks
    int32_t nextFree;
    uint32_t note;  // the heap's word for the block while allocated; also makes a record 32 bytes
  };
  static_assert(sizeof(Block) == 32, "a block record is 32 bytes");

  QV_VM_ALWAYS_INLINE Block& block(PoolReference pr) { return mBlocks[static_cast<size_t>(blockIndex(pr))]; }
  QV_VM_ALWAYS_INLINE const Block& block(PoolReference pr) const { return mBlocks[static_cast<size_t>(blockIndex(pr))]; }
  QV_VM_ALWAYS_INLINE int32_t blockIndex(PoolReference pr) const {
    if (pr - 1u >= static_cast<uint32_t>(mRefTableSize)) throwInvalidReference();
    const int32_t index = mRefs[pr].block;
    if (index == kNone) throwFreeReference();
    return index;
  }
  [[noreturn]] static void throwInvalidReference();
  [[noreturn]] static void throwFreeReference();

  PoolReference allocateBlock(int32_t n, int32_t& offset);
  // allocateFrame's work where the block released last is not taken.
  bool allocateIfRoom(int32_t n, PoolReference& pr, int32_t& offset);
  // The free block an allocation of n items takes whole (exact) or splits
  // (longer), at most one of them, with the parked blocks settled; both
  // kNone where none is large enough.
  struct Choice {
    int32_t exact = kNone;
    int32_t longer = kNone;
  };
  Choice chooseFree(int32_t n) const;
  // Hands out the block of n items the choice names; its reference.
  PoolReference takeFree(int32_t n, const Choice& choice, int32_t& offset);
  // The block and reference released last, when that release is parked
  // (see mParked), handed out again.
  QV_VM_ALWAYS_INLINE PoolReference takeParked(int32_t& offset) {
    const Parked parked = mParked.back();
    mParked.pop_back();
    const Block& b = mBlocks[static_cast<size_t>(parked.index)];
    mRefs[parked.reference].block = parked.index;
    mUsed += b.item.length;
    offset = b.item.offset;
    return parked.reference;
  }
  // Parks the block of a count of 1 that canPark accepts; true.
  QV_VM_ALWAYS_INLINE bool parkBefore(int32_t index, PoolReference pr, bool marked) {
    const int32_t length = mBlocks[static_cast<size_t>(index)].item.length;
    if (mParked.empty()) mParkedApart = false;
    // The count stays 1 in the record (see mParked).
    mRefs[pr].block = kNone;
    mUsed -= length;
    mParked.push_back(Parked{index, pr, length, marked ? kNone : length});
    return true;
  }
  // Frees the parked blocks for good, in the order they were released.
  void settleParked();
  // Whether freeing the block would leave exactly what allocating its
  // length next would take back: it lies just before the only free block
  // (or the block parked last, which does) and no free reference is lower
  // than its own.
  QV_VM_ALWAYS_INLINE bool canPark(const Block& b, PoolReference pr) const {
    if (!mParked.empty()) {
      if (mParkedApart || b.next != mParked.back().index || pr >= mParked.back().reference) return false;
    } else {
      // The joined block must be longer than this one, so that the
      // allocation splits its front off rather than taking it whole.
      if (b.next == kNone || b.next != mFirstFree) return false;
      const Block& after = mBlocks[static_cast<size_t>(b.next)];
      if (after.nextFree != kNone || after.item.length == 0) return false;
    }
    return mLowestFree > pr;
  }
  // releaseSole of a block that canPark refused: parked beside other free
  // blocks where that can be put off too, else released.
  bool releaseOrParkApart(int32_t index, PoolReference pr, bool marked);
  // Whether an allocation of n items, the length of the block parked last
  // in a chain beside other free blocks, would take that block; when it
  // would not, the parked blocks are freed.
  bool parkedIsChosen(int32_t n);
  // releaseLast of a block that is not parked.
  bool releaseUnparked(int32_t index, PoolReference pr);
  // Joins a block whose count reached 0 with its free neighbours and frees
  // its reference.
  void freeBlock(int32_t index, PoolReference pr);
  int32_t newBlock(const PoolItem& item);
  // The free blocks are listed longest first (of one length, in no
  // order that decides anything): a look for n items ends at the first
  // shorter one.
  void linkFree(int32_t index);
  void unlinkFree(int32_t index);
  // A listed free block got longer, or shorter: it takes its place again.
  void freeBlockGrew(int32_t index);
  void freeBlockShrank(int32_t index);
  void moveFreeUp(int32_t index);
  void moveFreeDown(int32_t index);
  // Links the free block in just after another (kNone: first).
  void linkFreeAfter(int32_t index, int32_t before);
  // Takes the block out of the address order and recycles its record.
  void removeBlock(int32_t index);
  PoolReference buildReference(int32_t index);
  // The table grows by a reference, handed out next.
  PoolReference newReference();
  // Whether block a lies before block b in address order.
  bool isBefore(int32_t a, int32_t b) const;

  int32_t mSize;
  int32_t mUsed = 0;
  std::vector<Block> mBlocks;
  std::vector<int32_t> mSpareBlocks;  // records not in use
  int32_t mHead = 0;  // the block at offset 0
  int32_t mFirstFree = kNone;
  int32_t mLastFree = kNone;  // the free list's end
  // Per reference (index 0 unused): its block record, kNone marking a free
  // slot; its count; and the block's offset and length, which never change
  // while it is allocated, so that a lookup reads one entry. A free slot's
  // count is 0 or 1 (a block released at its last count, or parked, keeps
  // its 1), so that a count above 1 alone shows a valid reference.
  struct Ref {
    int32_t block;
    int32_t count;
    int32_t offset;
    int32_t length;
  };
  static_assert(sizeof(Ref) == 16, "a reference entry is 16 bytes");
  std::vector<Ref> mRefs;
  int32_t mRefTableSize;  // highest valid reference; its slot is always free
  // A bit per reference below mRefTableSize whose slot is free, and the
  // lowest of them (kNoFreeReference where there is none).
  std::vector<uint64_t> mFreeReferences;
  static constexpr PoolReference kNoFreeReference = ~PoolReference{0};
  PoolReference mLowestFree = kNoFreeReference;
  // Released blocks whose joining with the free block after them is put
  // off, in the order of their release. Each lies just before the one
  // parked before it, the first just before the only free block, and each
  // one's reference is lower than every other free one. A parked block's
  // reference slot is already free (so every lookup of it fails as for any
  // freed reference) and mUsed no longer counts it, but its record keeps
  // the count 1, so that when the blocks are finally freed, oldest first,
  // each meets its neighbours as its release did. An allocation of the last
  // one's length takes it back as it is, which is exactly what joining them
  // all and splitting the front off again gives (the same offset, the
  // lowest free reference, the record freed last); anything else that
  // looks at the free blocks frees them first.
  //
  // Where other free blocks are there too, a chain may also start just
  // before a free block that is not empty or an allocated one, of blocks
  // that are not empty and whose release would join no free block before
  // them. An allocation of the last one's length takes it back only where
  // the full work would choose it (parkedIsChosen).
  struct Parked {
    int32_t index;
    PoolReference reference;
    int32_t length;
    int32_t frameLength;  // the length, or kNone where releaseMarked parked it
  };
  std::vector<Parked> mParked;
  // Whether the chain lies beside other free blocks, and the free block
  // after its first one (kNone: an allocated one).
  bool mParkedApart = false;
  int32_t mParkedAfter = kNone;
  // The end of the free run the chain joins: of its first block, or of the
  // free block after that one.
  int32_t mParkedEnd = 0;
  // What parkedIsChosen found last (a yes), for the chain and the length
  // it was asked about. Free blocks change only while no chain is parked,
  // so it holds until a free block is made or changed that could be taken
  // before the chain: one of that length, or a longer one below it. A
  // call's frame taken back call after call amid holes looks at them once.
  struct ChosenLook {
    bool valid = false;
    int32_t n = 0;
    int32_t at = 0;
    int32_t end = 0;
    int32_t after = kNone;
  };
  ChosenLook mChosen;
  // A free block is now as the item says.
  void noteFreeBlock(const PoolItem& item) {
    if (item.length == mChosen.n || (item.length > mChosen.n && item.offset < mChosen.at)) mChosen.valid = false;
  }
  uint64_t* mItemMarks = nullptr;  // not owned
};

#endif
