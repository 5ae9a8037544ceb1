#include "vm/VmHeap.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/VirtualMachine.h"

#include <cstring>

VmHeap::VmHeap(int32_t itemCount)
    : mItemCount(itemCount < 0 ? 0 : itemCount), mPool(mItemCount), mItems(new VmData[static_cast<size_t>(mItemCount)]) {}

VmHeap::~VmHeap() { clear(); }

int32_t VmHeap::itemsForText(size_t length) {
  return static_cast<int32_t>((length + 1) / static_cast<size_t>(kCharsPerItem) + 1);
}

PoolReference VmHeap::allocate(int32_t siz) {
  QV_ASSERT(siz >= 0);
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
  if (mLogging) ErrorLog::printError("VmHeap::allocate(%ld) returning %ld\n", static_cast<long>(n), static_cast<long>(offset));
  return pr;
}

PoolReference VmHeap::allocate(const std::string& text) { return allocateText(text.data(), text.size()); }

PoolReference VmHeap::allocate(const char* text) {
  if (text == nullptr) text = "";
  return allocateText(text, std::strlen(text));
}

PoolReference VmHeap::allocateText(const char* text, size_t length) {
  if (!mItems) QV_THROW(VmInternalError, "mItems != NULL");
  if (length >= static_cast<size_t>(mItemCount) * kCharsPerItem) {
    // Cannot fit however the heap is laid out.
    ErrorLog::printError("Out of memory in VM Heap.");
    QV_THROW(VmInternalError, PoolManager::kInvalidReference);
  }
  const int32_t items = itemsForText(length);
  PoolReference pr = mPool.allocate(items);
  const int32_t offset = mPool.getOffset(pr);
  char* bytes = bytesAt(offset);
  // The whole block is cleared, so its last byte is always a terminator,
  // whatever setChar later overwrites.
  std::memset(bytes, 0, static_cast<size_t>(items) * kCharsPerItem);
  std::memcpy(bytes, text, length);
  if (mLogging) {
    ErrorLog::printError("VmHeap::allocate(%s) allocating %ld items at %ld\n", std::string(text, length).c_str(),
                         static_cast<long>(items), static_cast<long>(offset));
  }
  return pr;
}

void VmHeap::addRef(const VmData& value) {
  const PoolReference pr = value.getReference();
  mPool.addRef(pr);
  if (mLogging) {
    ErrorLog::printError("VmHeap::addRef(%s) bumped refcount at %ld to %ld\n", value.toString().c_str(),
                         static_cast<long>(pr), static_cast<long>(mPool.getRefCount(pr)));
  }
}

bool VmHeap::release(const VmData& value) {
  if (!mItems) return false;
  const PoolReference pr = value.getReference();
  if (mPool.isLastReference(pr)) {
    if (mLogging) {
      ErrorLog::printError("VmHeap::release(%s) about to release item at %ld\n", value.toString().c_str(),
                           static_cast<long>(pr));
    }
    const VmType type = value.getType();
    if (type.isObject()) {
      VirtualMachine* vm = value.findVM();
      if (vm != nullptr) vm->callDestroy(value);
    }
    const int32_t offset = mPool.getOffset(pr);
    const int32_t length = mPool.getLength(pr);
    if (type.isObject() || type == VMARRAY || type == VMHANDLER) {
      for (int32_t i = offset; i < offset + length; ++i) mItems[i].setInt(0);
    } else if (type == VMSTRING) {
      std::memset(bytesAt(offset), 0, static_cast<size_t>(length) * kCharsPerItem);
    }
  }
  if (mLogging) {
    ErrorLog::printError("VmHeap::release(%s) decrementing refcount at %ld from %ld\n", value.toString().c_str(),
                         static_cast<long>(pr), static_cast<long>(mPool.getRefCount(pr)));
  }
  return mPool.release(pr);
}

int32_t VmHeap::getOffset(const VmData& value) const { return mPool.getOffset(value.getReference()); }

VmData& VmHeap::getItem(int32_t offset) {
  if (!mItems || offset < 0 || offset >= mItemCount) QV_THROW(VmInternalError, "(offset >= 0) && (offset < mItemCount)");
  return mItems[offset];
}

VmData& VmHeap::getItemFor(const VmData& value) { return getItem(getOffset(value)); }

int32_t VmHeap::getStringCapacity(PoolReference pr) const { return mPool.getLength(pr) * kCharsPerItem - 1; }

bool VmHeap::setLogging(bool on) {
  const bool previous = mLogging;
  mLogging = on;
  return previous;
}

void VmHeap::clear() {
  if (mItems) std::memset(static_cast<void*>(mItems.get()), 0, static_cast<size_t>(mItemCount) * sizeof(VmData));
  mItems.reset();
  mItemCount = 0;
}
