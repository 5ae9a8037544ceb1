#ifndef QV_UTIL_IDMANAGER_H
#define QV_UTIL_IDMANAGER_H

#include "util/ErrorLog.h"

#include <cstdint>
#include <string>
#include <vector>

// Hands out small integer IDs for objects and finds an object again by its
// ID. IDs count upwards from the first to the last ID of the range; after
// the last one the counter wraps to the first and from then on skips the
// IDs still in use. ID 0 and negative IDs are never handed out, so they can
// stand for "no object". The objects are not owned.
//
// Instances: the program-wide class IDs ("VmClassID", 1 to 32767), the
// machine IDs ("VMID", 1 to 2000) and the world's object IDs ("ObjectID").
//
// Lookup by ID is one bounds test and an index into a vector, so it may sit
// on hot paths (every reference count change of a VM value looks its
// machine up here).
template <typename ID, typename T>
class IDManager {
public:
  IDManager(const std::string& name, ID firstID, ID lastID)
      : mName(name), mFirstID(firstID), mCurrentID(0), mLastID(lastID) {}

  // The ID 0, never handed out, that create answers when the range is used
  // up.
  static constexpr ID kNullID = 0;

  // A new ID entered for the object. Every ID of the range is tried once,
  // the one handed out last included, before the range counts as used up;
  // then the error is logged and the null ID returned, with nothing entered.
  ID create(T* object) {
    const int64_t first = mFirstID;
    const int64_t last = mLastID;
    const int64_t span = last - first + 1;
    int64_t candidate = mCurrentID;
    for (int64_t tried = 0; tried < span; ++tried) {
      if (candidate < first) {
        candidate = first;  // nothing handed out yet
      } else if (candidate < last) {
        ++candidate;
      } else {
        candidate = first;
        if (ErrorLog::isEnabled('e')) {
          ErrorLog::printString("IDManager(" + mName + ")::create: ID has wrapped from " +
                                std::to_string(last) + " to " + std::to_string(first) +
                                "; entering search mode");
        }
      }
      if (!isValid(static_cast<ID>(candidate))) {
        mCurrentID = static_cast<ID>(candidate);
        store(static_cast<size_t>(candidate), object);
        return mCurrentID;
      }
    }
    ErrorLog::printError("IDManager(%s)::create: ID space (%lld to %lld) entirely consumed!!\n", mName.c_str(),
                         static_cast<long long>(first), static_cast<long long>(last));
    return kNullID;
  }

  // Frees the ID; it is handed out again once the counter comes round to it.
  void release(ID id) {
    if (!isValid(id)) {
      ErrorLog::suspend("IDManager", __LINE__, "found != mMap.end()");
      return;
    }
    mContainer[static_cast<size_t>(id)] = nullptr;
    --mCount;
  }

  // The object entered under the ID; an ID without object is reported by
  // assertion and yields null.
  T* lookup(ID id) const {
    if (!isValid(id)) {
      ErrorLog::suspend("IDManager", __LINE__, "found != mContainer.end()");
      return nullptr;
    }
    return mContainer[static_cast<size_t>(id)];
  }

  // True when an object is entered under the ID (no report otherwise).
  bool isValid(ID id) const {
    return id >= 0 && static_cast<size_t>(id) < mContainer.size() && mContainer[static_cast<size_t>(id)] != nullptr;
  }

  // The object under the ID, or null without a report.
  T* find(ID id) const {
    // A free slot holds null itself.
    return id >= 0 && static_cast<size_t>(id) < mContainer.size() ? mContainer[static_cast<size_t>(id)] : nullptr;
  }

  // The first ID the object is entered under, or the null ID.
  ID find(T* object) const {
    if (object == nullptr) return kNullID;
    for (size_t i = 0; i < mContainer.size(); ++i) {
      if (mContainer[i] == object) return static_cast<ID>(i);
    }
    return kNullID;
  }

  // Forgets every entry; the next ID handed out is the first of the range.
  void clear() {
    mContainer.clear();
    mCount = 0;
    mCurrentID = static_cast<ID>(mFirstID - 1);
  }

  // The number of slots, free ones included (IDs below it may be valid).
  size_t capacity() const { return mContainer.size(); }

  size_t count() const { return mCount; }
  const std::string& getName() const { return mName; }

private:
  void store(size_t id, T* object) {
    if (id >= mContainer.size()) mContainer.resize(id + 1, nullptr);
    mContainer[id] = object;
    if (object != nullptr) ++mCount;
  }

  std::string mName;
  std::vector<T*> mContainer;  // slot i: the object owning ID i, or null
  size_t mCount = 0;
  ID mFirstID;
  ID mCurrentID;  // the ID handed out last; 0 before the first
  ID mLastID;
};

#endif
