#include "vm/VmHeap.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

#include <cstring>

VmHeap::VmHeap(int32_t itemCount)
    : mItemCount(itemCount < 0 ? 0 : itemCount),
      mPool(mItemCount),
      mItems(new VmData[static_cast<size_t>(mItemCount)]),
      mStringItems((static_cast<size_t>(mItemCount) + 63) / 64, 0) {
  mPool.setItemMarks(mStringItems.data());
}

VmHeap::~VmHeap() {
  clear();
  if (mLogging) VmClass::noteMachineTracing(false);
}

int32_t VmHeap::itemsForText(size_t length) {
  return static_cast<int32_t>((length + 1) / static_cast<size_t>(kCharsPerItem) + 1);
}

PoolReference VmHeap::allocate(int32_t siz) {
  if (siz < 0) ErrorLog::suspend("VmHeap.cpp", __LINE__, "siz >= 0");
  const int32_t n = siz;
  if (!mItems) QV_THROW(VmInternalError, "mItems != NULL");
  PoolReference pr = mPool.allocate(n);
  const int32_t offset = mPool.getOffset(pr);
  // Free items hold no references, so they are overwritten without release.
  for (int32_t i = offset; i < offset + n; ++i) {
    mItems[i].mVMID = 0;
    mItems[i].mType = VMUNKNOWN;
    mItems[i].mInt = 0;
  }
  markStringItems(offset, n, false);
  if (mLogging) ErrorLog::printError("VmHeap::allocate(%ld) returning %ld\n", static_cast<long>(n), static_cast<long>(offset));
  return pr;
}

PoolReference VmHeap::allocate(const std::string& text) { return allocateText(text.data(), text.size()); }

PoolReference VmHeap::allocate(const char* text) {
  if (text == nullptr) text = "";
  return allocateText(text, std::strlen(text));
}

VmHeap::TextBlock VmHeap::takeTextBlock(size_t length) {
  if (!mItems) QV_THROW(VmInternalError, "mItems != NULL");
  if (length >= static_cast<size_t>(mItemCount) * kCharsPerItem) {
    // Cannot fit however the heap is laid out.
    ErrorLog::printError("Out of memory in VM Heap.");
    QV_THROW(VmInternalError, PoolManager::kInvalidReference);
  }
  TextBlock block;
  block.items = itemsForText(length);
  block.pr = mPool.allocate(block.items, block.offset);
  // A full heap: the error the lookup of the 0 handed back raises.
  if (block.pr == kNoPoolReference) mPool.getOffset(block.pr);
  block.bytes = bytesAt(block.offset);
  return block;
}

PoolReference VmHeap::allocateBuffer(int32_t n, const char* text) {
  const size_t length = static_cast<size_t>(n < 0 ? 0 : n);
  const TextBlock block = takeTextBlock(length);
  char* const bytes = block.bytes;
  const int32_t items = block.items;
  size_t copied = 0;
  if (text != nullptr) {
    while (copied < length && text[copied] != '\0') ++copied;
    std::memcpy(bytes, text, copied);
  }
  std::memset(bytes + copied, '?', length - copied);
  std::memset(bytes + length, 0, static_cast<size_t>(items) * kCharsPerItem - length);
  bytes[0] = '\0';
  noteString(block.pr, block.offset, items, std::memchr(bytes, 0xFF, copied) != nullptr ? kAnyBytes : plainText(0));
  return block.pr;
}

PoolReference VmHeap::allocateJoined(int32_t n, const char* first, size_t firstLength, const char* second,
                                     size_t secondLength, bool plain) {
  const size_t length = static_cast<size_t>(n < 0 ? 0 : n);
  const int32_t items = itemsForText(length);
  const size_t size = static_cast<size_t>(items) * kCharsPerItem;
  const size_t text = firstLength + secondLength;
  QV_ASSERT(text < size);
  const TextBlock block = takeTextBlock(length);
  char* const bytes = block.bytes;
  std::memcpy(bytes, first, firstLength);
  std::memcpy(bytes + firstLength, second, secondLength);
  // What the buffer held past the texts: its first character's zero (now
  // the terminator), question marks up to n, zeros after.
  bytes[text] = '\0';
  if (text + 1 < length) std::memset(bytes + text + 1, '?', length - text - 1);
  const size_t zeros = text + 1 > length ? text + 1 : length;
  std::memset(bytes + zeros, 0, size - zeros);
  noteString(block.pr, block.offset, items, plain ? plainText(text) : kAnyBytes);
  return block.pr;
}

bool VmHeap::stringMadeAndReleased(const char* text, size_t length) {
  if (mLogging || !mItems || length >= static_cast<size_t>(mItemCount) * kCharsPerItem) return false;
  const int32_t items = itemsForText(length);
  int32_t offset = 0;
  if (!mPool.takesParkedMarked(items, offset) || std::memchr(text, 0xFF, length) != nullptr) return false;
  // Taken back and parked again as it was; its bytes and marks as
  // allocateText writes them and a plain string's release keeps them.
  char* const bytes = bytesAt(offset);
  std::memset(bytes, 0, static_cast<size_t>(items) * kCharsPerItem);
  std::memcpy(bytes, text, length);
  markStringItems(offset, items, true);
  return true;
}

PoolReference VmHeap::allocateText(const char* text, size_t length) {
  const TextBlock block = takeTextBlock(length);
  // The block's last byte is always a terminator, whatever setChar later
  // overwrites.
  bool plain = true;
  if (length < kShortText) {
    // Most texts are short: their items are zeroed and their bytes copied
    // and checked in one pass, without the library's calls.
    const uint64_t zero = 0;
    for (int32_t i = 0; i < block.items; ++i) std::memcpy(block.bytes + i * kCharsPerItem, &zero, sizeof zero);
    for (size_t i = 0; i < length; ++i) {
      block.bytes[i] = text[i];
      plain = plain && text[i] != '\xff';
    }
  } else {
    std::memcpy(block.bytes, text, length);
    std::memset(block.bytes + length, 0, static_cast<size_t>(block.items) * kCharsPerItem - length);
    plain = std::memchr(text, 0xFF, length) == nullptr;
  }
  noteString(block.pr, block.offset, block.items, plain ? kPlainBytes : kAnyBytes);
  if (mLogging) {
    ErrorLog::printError("VmHeap::allocate(%s) allocating %ld items at %ld\n", std::string(text, length).c_str(),
                         static_cast<long>(block.items), static_cast<long>(block.offset));
  }
  return block.pr;
}

void VmHeap::logIncrement(const VmData& value) const {
  const PoolReference pr = value.getReference();
  ErrorLog::printError("VmHeap::addRef(%s) bumped refcount at %ld to %ld\n", value.toString().c_str(),
                       static_cast<long>(pr), static_cast<long>(mPool.getRefCount(pr)));
}

void VmHeap::logDecrement(const VmData& value) const {
  if (!mLogging) return;
  const PoolReference pr = value.getReference();
  ErrorLog::printError("VmHeap::release(%s) decrementing refcount at %ld from %ld\n", value.toString().c_str(),
                       static_cast<long>(pr), static_cast<long>(mPool.getRefCount(pr)));
}

void VmHeap::clearStringItems(PoolReference pr) {
  const int32_t offset = mPool.getOffset(pr);
  const int32_t length = mPool.getLength(pr);
  std::memset(bytesAt(offset), 0, static_cast<size_t>(length) * kCharsPerItem);
  markStringItems(offset, length, false);
}

void VmHeap::beginRelease(const VmData& value) {
  const PoolReference pr = value.getReference();
  if (mLogging) {
    ErrorLog::printError("VmHeap::release(%s) about to release item at %ld\n", value.toString().c_str(),
                         static_cast<long>(pr));
  }
  const VmType type = value.getType();
  if (type.isObject()) {
    VirtualMachine* vm = VirtualMachine::findByID(value.getVMID());
    if (vm != nullptr) vm->callDestroy(value);
  }
  const int32_t offset = mPool.getOffset(pr);
  const int32_t length = mPool.getLength(pr);
  ReleaseFrame frame{value.getVMID(), type, pr, offset, offset};
  if (type.isObject() || type == VMARRAY || type == VMHANDLER) {
    frame.end = offset + length;
  } else if (type == VMSTRING && (mLogging || mPool.getNote(pr) == kAnyBytes)) {
    // The trace shows the string as its release leaves it, empty; and
    // bytes that may hold 0xFF could read as VMINT to the for-steps (see
    // the class comment). Any other string's bytes stay until its items
    // are read or reused.
    clearStringItems(pr);
  }
  mReleaseStack.push_back(frame);
}

bool VmHeap::finishRelease(const ReleaseFrame& frame) {
  const VmDataView view(frame.vmID, frame.type, static_cast<int32_t>(frame.pr));
  logDecrement(view.get());
  // A string's items may still be marked: the frames that take a parked
  // block back write over it without unmarking, so the pool hears of it.
  return frame.type == VMSTRING ? mPool.releaseMarked(frame.pr) : mPool.release(frame.pr);
}

// The last reference to a block goes: an object's destroy method runs, then
// every item of the block, first to last, becomes integer 0, and a nested
// block of this heap whose last reference that was is taken apart in turn,
// before the next item. The nesting is kept on an explicit stack, so a chain
// of thousands of objects does not run the machine stack out.
bool VmHeap::releaseBlock(const VmData& value) {
  if (!mItems) return false;
  const PoolReference pr = value.getReference();
  const VmType type = value.getType();
  if (type == VMSTRING && !mLogging) {
    // A string holds no references and has no destroy method: its block
    // goes at once, as the walk below would give it back.
    const int32_t index = mPool.soleBlock(pr);
    if (index >= 0) {
      if (mPool.noteOfBlock(index) == kAnyBytes) clearStringItems(pr);
      return mPool.releaseMarkedSole(index, pr);
    }
  }
  if (!mPool.isLastReference(pr)) {
    logDecrement(value);
    return mPool.release(pr);
  }
  const size_t base = mReleaseStack.size();
  struct Unwind {
    std::vector<ReleaseFrame>& stack;
    size_t base;
    ~Unwind() { stack.resize(base); }
  } unwind{mReleaseStack, base};

  bool freed = false;
  const VmClass* cls = type.isObject() && !mLogging ? value.getClass() : nullptr;
  if (cls != nullptr && cls->getDestroyMethod() == -1) {
    // No destroy method to run (a method's frame, most often): the items
    // that only hold numbers or counts of other blocks are cleared here,
    // and the walk below takes over only where a nested block goes too.
    int32_t offset = 0;
    int32_t length = 0;
    mPool.find(pr, offset, length);  // the count's test above found the block
    VirtualMachine* const ownerVM = VirtualMachine::findByID(value.getVMID());
    const bool ownHeap = ownerVM != nullptr && &ownerVM->getHeap() == this;
    const int32_t done = releaseCountsInPlace(value.getVMID(), ownHeap, offset, length);
    // Its fields held no count of its own block: the count is still its last.
    if (done == length) return mPool.releaseLast(pr);
    mReleaseStack.push_back(ReleaseFrame{value.getVMID(), type, pr, offset + done, offset + length});
  } else {
    beginRelease(value);
  }
  while (mReleaseStack.size() > base) {
    ReleaseFrame& frame = mReleaseStack.back();
    if (frame.next == frame.end) {
      const ReleaseFrame done = frame;
      mReleaseStack.pop_back();
      const bool blockFreed = finishRelease(done);
      if (mReleaseStack.size() == base) freed = blockFreed;
      continue;
    }
    const int16_t owner = frame.vmID;
    VmData& item = mItems[frame.next++];
    const VmData::Fields old = item.detach();
    item.mType = VMINT;
    if (!old.type.isReferenceType() || old.payload == 0) continue;
    const PoolReference nested = static_cast<PoolReference>(old.payload);
    if (old.vmID == owner && mPool.isLastReference(nested)) {
      const VmDataView view(old.vmID, old.type, old.payload);
      beginRelease(view.get());
      continue;
    }
    // A count of this heap given back as VmData::releaseFields would.
    VirtualMachine* const ownerVM = old.vmID == owner ? VirtualMachine::findByID(owner) : nullptr;
    if (ownerVM == nullptr || &ownerVM->getHeap() != this) {
      VmData::releaseFields(old);
      continue;
    }
    if (mLogging) {
      const VmDataView view(old.vmID, old.type, old.payload);
      logDecrement(view.get());
    }
    mPool.release(nested);
  }
  return freed;
}

bool VmHeap::releaseFrame(VmData& object, int32_t offset, int32_t length) {
  const PoolReference pr = object.getReference();
  if (mItems && !mLogging && object.isObject() && mPool.countOf(pr) == 1) {
    const VmClass* cls = VmCodeManager::classOf(object);
    if (cls != nullptr && cls->getDestroyMethod() == -1 &&
        releaseCountsInPlace(object.getVMID(), true, offset, length) == length) {
      object.detach();
      mPool.releaseLast(pr);
      return true;
    }
  }
  // Anything else, and an object whose fields hold a block's last
  // reference, as any value is released (the fields already cleared hold
  // nothing more).
  VmData gone;
  gone.swap(object);
  return false;
}

void VmHeap::throwOutsideHeap() { QV_THROW(VmInternalError, "(offset >= 0) && (offset < mItemCount)"); }

void VmHeap::throwNoItems() { QV_THROW(VmInternalError, "mItems != NULL"); }

VmData& VmHeap::getItemFor(const VmData& value) { return getItem(getOffset(value)); }

int32_t VmHeap::getStringCapacity(PoolReference pr) const { return mPool.getLength(pr) * kCharsPerItem - 1; }

void VmHeap::setChar(PoolReference pr, int32_t index, char character) {
  bytesAt(mPool.getOffset(pr))[index] = character;
  const uint32_t note = mPool.getNote(pr);
  if (note == kAnyBytes) return;
  if (character == '\xff') {
    mPool.setNote(pr, kAnyBytes);
    return;
  }
  if (note == kPlainBytes) return;
  // A zero inside the text ends it there; a character over its terminator
  // joins it to whatever follows.
  const size_t length = note - kPlainBytes - 1;
  const size_t at = static_cast<size_t>(index);
  if (character == '\0' && at < length) mPool.setNote(pr, plainText(at));
  if (character != '\0' && at == length) mPool.setNote(pr, kPlainBytes);
}

void VmHeap::settleStringItem(int32_t offset) {
  uint32_t* note = mPool.noteAt(offset);
  if (note != nullptr) {
    *note = kAnyBytes;
    return;
  }
  // Bytes of a released string: the free item becomes the null it reads as.
  std::memset(static_cast<void*>(&mItems[offset]), 0, sizeof(VmData));
  markStringItems(offset, 1, false);
}

bool VmHeap::setLogging(bool on) {
  const bool previous = mLogging;
  if (on != previous) VmClass::noteMachineTracing(on);
  mLogging = on;
  return previous;
}

void VmHeap::clear() {
  if (mItems) std::memset(static_cast<void*>(mItems.get()), 0, static_cast<size_t>(mItemCount) * sizeof(VmData));
  mItems.reset();
  mPool.setItemMarks(nullptr);
  mStringItems.clear();
  mItemCount = 0;
}
