#ifndef QV_VM_VMHEAP_H
#define QV_VM_VMHEAP_H

#include "vm/ItemMarks.h"
#include "vm/PoolManager.h"
#include "vm/VmData.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The heap of one virtual machine: a fixed array of VmData items in which
// all its objects, arrays, strings and handlers live, handed out in blocks
// by its PoolManager. Reference counting is the only reclamation: when the
// last reference to a block goes, an object's destroy method runs, then the
// block's items are cleared (releasing what they refer to, depth first) and
// the block is freed. Two objects that refer to each other stay until the
// heap itself goes.
//
// Strings are stored inline: a text of n characters takes (n + 1) / 8 + 1
// items, eight bytes each, with room for the terminating zero.
//
// Free items read as null, but a released string's bytes are not cleared
// when it goes: the items that hold string bytes are marked (mStringItems),
// an allocation writes over all its items anyway, and the one way to read
// an item outside a known block, getItem (a pool index's), clears a free
// marked item first. The loop's for-steps alone read a variable through a
// pool index without the heap, and only use it where its type reads VMINT
// (0xFFFF): string bytes left in place never hold 0xFF, since a block
// whose bytes may is cleared when it goes.
//
// Each string block's pool note says what the heap knows of its bytes:
// kAnyBytes (nothing), kPlainBytes (no byte is 0xFF), or kPlainBytes + 1 +
// n (no 0xFF, and the text is n characters long), kept true by every
// writer of string bytes, so that a length is known without a scan.
class VmHeap {
public:
  static constexpr int32_t kMachineItems = 16384;
  static constexpr int32_t kCharsPerItem = static_cast<int32_t>(sizeof(VmData));

  explicit VmHeap(int32_t itemCount);
  VmHeap(const VmHeap&) = delete;
  VmHeap& operator=(const VmHeap&) = delete;
  virtual ~VmHeap();

  // A block of n null items. A full heap raises VmInternalError (the lookup
  // of the 0 that the pool returns fails).
  PoolReference allocate(int32_t n);
  // A string block holding the text.
  PoolReference allocate(const std::string& text);
  PoolReference allocate(const char* text);
  // The same for the length bytes from text on (which hold no zero).
  PoolReference allocate(const char* text, size_t length) { return allocateText(text, length); }
  // A string block with room for n characters: the text's first ones (at
  // most n; none for null), then question marks up to n, the rest zero, and
  // the first character zero, so that it reads as the empty string. Not
  // logged: a logging heap takes the path of allocate(text).
  PoolReference allocateBuffer(int32_t n, const char* text);
  // The same buffer of n characters (n inside the heap's size) as the
  // two texts appended to it leave it, where they fit its capacity: each
  // byte written once (the texts, the terminator, the question marks past
  // them, the zero tail).
  // The texts hold no zero byte; plain when neither holds 0xFF.
  PoolReference allocateJoined(int32_t n, const char* first, size_t firstLength, const char* second, size_t secondLength,
                               bool plain);
  // A new object's block holding a copy of the items (which hold no heap
  // reference), handed to object (null before) as a value of machine vmID;
  // the block's offset. A full heap raises as allocate does. Not logged: a
  // logging heap takes the path of allocate.
  QV_VM_ALWAYS_INLINE int32_t allocateObject(VmData& object, int16_t vmID, VmType type, const std::vector<VmData>& items) {
    if (!mItems) throwNoItems();
    const int32_t n = static_cast<int32_t>(items.size());
    int32_t offset = 0;
    const PoolReference pr = mPool.allocate(n, offset);
    // A full heap: the error the lookup of the 0 handed back raises.
    if (pr == kNoPoolReference) mPool.getOffset(pr);
    // Free items hold no references, so they are overwritten without release.
    if (n > 0) std::memcpy(static_cast<void*>(&mItems[offset]), items.data(), static_cast<size_t>(n) * sizeof(VmData));
    markStringItems(offset, n, false);
    object.mVMID = vmID;
    object.mType = type;
    object.mInt = static_cast<int32_t>(pr);
    return offset;
  }

  void addRef(const VmData& value) {
    const PoolReference pr = value.getReference();
    mPool.addRef(pr);
    if (mLogging) logIncrement(value);
  }
  // Drops one reference; true when the block was freed.
  bool release(const VmData& value) {
    // A block that keeps other references just loses a count.
    if (mItems && !mLogging && mPool.releaseShared(value.getReference())) return false;
    return releaseBlock(value);
  }

  // Releases a method's frame object, an object of this heap whose block
  // is known to lie at the offset and to be that long; the value is left
  // null. True when that ran no code (no destroy method) and released
  // nothing but counts and the block itself.
  bool releaseFrame(VmData& object, int32_t offset, int32_t length);

  int32_t getOffset(const VmData& value) const { return mPool.getOffset(value.getReference()); }
  // The item at an absolute offset; VmInternalError outside the heap.
  VmData& getItem(int32_t offset) {
    if (!mItems || offset < 0 || offset >= mItemCount) throwOutsideHeap();
    if (holdsStringBytes(offset)) settleStringItem(offset);
    return mItems[offset];
  }
  // The first item of the value's block.
  VmData& getItemFor(const VmData& value);
  // A number's zero written over an item that holds no reference (one of a
  // block just allocated).
  static void setZero(VmData& item, VmType type) {
    item.mVMID = 0;
    item.mType = type;
    item.mInt = 0;  // the bits of 0.0f too
  }
  // A string block holding the text (a part of a live string of this heap)
  // made and its last count dropped at once, unlogged, where the block it
  // would take is the string's block released last: the items are left as
  // the two leave them and the pool as it was; true. False, changing
  // nothing, anywhere else (and for a text that may hold 0xFF, whose
  // release clears its items).
  bool stringMadeAndReleased(const char* text, size_t length);
  int32_t getStringCapacity(PoolReference pr) const;
  // Writes one byte of a string block inside its capacity.
  void setChar(PoolReference pr, int32_t index, char character);

  // A string block found without a report, with the heap's note of its
  // bytes (valid until the next allocation of that heap).
  struct StringBlock {
    char* bytes = nullptr;
    int32_t items = 0;
    uint32_t* note = nullptr;
  };
  bool findString(PoolReference pr, StringBlock& block) {
    int32_t offset = 0;
    if (!mItems || !mPool.find(pr, offset, block.items, block.note)) return false;
    block.bytes = bytesAt(offset);
    return true;
  }
  // The length of the block's text, measured where the note does not say
  // it (and noted where the bytes allow).
  static size_t textLength(const StringBlock& block) {
    const uint32_t note = *block.note;
    if (note > kPlainBytes) return note - kPlainBytes - 1;
    const size_t length = std::strlen(block.bytes);
    if (note == kPlainBytes) *block.note = plainText(length);
    return length;
  }
  // Whether no byte of the block is 0xFF.
  static bool isPlain(const StringBlock& block) { return *block.note != kAnyBytes; }
  // The block's text is now that long; plain when no byte of the block is
  // 0xFF.
  static void noteText(const StringBlock& block, size_t length, bool plain) {
    *block.note = plain ? plainText(length) : kAnyBytes;
  }

  PoolManager& getPool() { return mPool; }
  const PoolManager& getPool() const { return mPool; }
  int32_t getPoolSize() const { return mPool.getSize(); }
  int32_t getAllocatedSize() const { return mPool.getAllocatedSize(); }
  int32_t getItemCount() const { return mItemCount; }

  // Trace lines for allocate, addRef and release (error letter).
  bool setLogging(bool on);
  bool isLogging() const { return mLogging; }

  // Ends the contents at once: every item is zeroed and the array freed;
  // nothing is released item by item. Later releases return false.
  void clear();

  // Items needed for a text of that length.
  static int32_t itemsForText(size_t length);

private:
  // One block being taken apart: its items from next to end are still to
  // be cleared.
  struct ReleaseFrame {
    int16_t vmID;
    VmType type;
    PoolReference pr;
    int32_t next;
    int32_t end;
  };

  // The notes of a string block (see the class comment).
  static constexpr uint32_t kAnyBytes = 0;
  static constexpr uint32_t kPlainBytes = 1;
  static uint32_t plainText(size_t length) {
    return length < UINT32_MAX - kPlainBytes ? static_cast<uint32_t>(length) + kPlainBytes + 1 : kPlainBytes;
  }

  PoolReference allocateText(const char* text, size_t length);
  // Texts shorter than this are written without the library's calls.
  static constexpr size_t kShortText = 32;
  // A new string block with room for a text of that length, its bytes
  // still to be written (every one of them) and its note to be made. A
  // length no layout of the heap can hold is refused as a full heap is.
  struct TextBlock {
    PoolReference pr = kNoPoolReference;
    int32_t offset = 0;
    int32_t items = 0;
    char* bytes = nullptr;
  };
  TextBlock takeTextBlock(size_t length);
  // A string block just allocated: its items marked, its note written.
  void noteString(PoolReference pr, int32_t offset, int32_t items, uint32_t note) {
    mPool.setNewNote(pr, note);
    markStringItems(offset, items, true);
  }
  bool holdsStringBytes(int32_t offset) const {
    return (mStringItems[static_cast<size_t>(offset) / 64] >> (static_cast<uint32_t>(offset) % 64) & 1u) != 0;
  }
  // Marks (or unmarks) the items from first on as holding string bytes.
  void markStringItems(int32_t first, int32_t count, bool on);
  // A marked item about to be read or written as a value: cleared when
  // it is free; when it is a live string's, its note no longer holds.
  void settleStringItem(int32_t offset);
  [[noreturn]] static void throwOutsideHeap();
  [[noreturn]] static void throwNoItems();
  // A string block's bytes zeroed and its items unmarked.
  void clearStringItems(PoolReference pr);
  void beginRelease(const VmData& value);
  bool finishRelease(const ReleaseFrame& frame);
  void logDecrement(const VmData& value) const;
  void logIncrement(const VmData& value) const;
  bool releaseBlock(const VmData& value);
  // The items of an object of machine owner from the first on, as long as
  // nothing but a count of this heap's is given back (none when ownHeap is
  // false: the owner's heap is another); the index of the first item left.
  int32_t releaseCountsInPlace(int16_t owner, bool ownHeap, int32_t offset, int32_t length);
  char* bytesAt(int32_t offset) { return reinterpret_cast<char*>(&mItems[offset]); }

  bool mLogging = false;
  int32_t mItemCount;
  PoolManager mPool;
  std::unique_ptr<VmData[]> mItems;
  // A bit per item: set where the item holds string bytes, a live
  // string's or those of one released since.
  std::vector<uint64_t> mStringItems;
  std::vector<ReleaseFrame> mReleaseStack;  // grows to the deepest nesting met, then stays

  friend class VmData;
  friend class Interpreter;
};

inline void VmHeap::markStringItems(int32_t first, int32_t count, bool on) {
  markItems(mStringItems.data(), first, count, on);
}

inline int32_t VmHeap::releaseCountsInPlace(int16_t owner, bool ownHeap, int32_t offset, int32_t length) {
  VmData* const items = &mItems[offset];
  int32_t i = 0;
  for (; i < length; ++i) {
    VmData& item = items[i];
    // Integers first: most fields are. A count that is the block's last,
    // or one of another heap, is left to the walk; so is a reference the
    // pool does not know, for its report.
    if (item.mType != VMINT && item.holdsHeapReference() &&
        (!ownHeap || item.mVMID != owner || !mPool.releaseShared(item.getReference()))) {
      break;
    }
    VmData::writeInteger(item, 0);
  }
  return i;
}

#endif
