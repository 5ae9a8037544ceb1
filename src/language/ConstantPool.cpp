/*
 * Interns constants by value and numbers them once their uses are counted. Handles point at the
 * shared entry, so one made by add before assignIndices still reads the final index afterwards.
 */
#include "language/ConstantPool.h"

#include "language/Constant.h"
#include "util/ErrorLog.h"

#include <algorithm>

ConstantPool::handle::~handle() = default;

std::string ConstantPool::handle::text() const { return mEntry ? mEntry->mConstant->text() : std::string(); }

ConstantPool::handle ConstantPool::add(const ConstantBase& constant) {
  auto found = mEntries.find(&constant);
  if (found == mEntries.end()) {
    auto entry = std::make_unique<Entry>();
    entry->mConstant = constant.clone();
    // The key must point at the entry's own clone, as the caller's constant may be a temporary,
    // which it is in the overloads below. Moving the entry into the map does not move the clone.
    const ConstantBase* key = entry->mConstant.get();
    found = mEntries.emplace(key, std::move(entry)).first;
  }
  Entry* entry = found->second.get();
  ++entry->mUseCount;
  return handle(entry);
}

ConstantPool::handle ConstantPool::add(int32_t value) { return add(Constant<int32_t>(value)); }
ConstantPool::handle ConstantPool::add(float value) { return add(Constant<float>(value)); }
ConstantPool::handle ConstantPool::add(const std::string& value) { return add(ConstantString(value)); }

bool ConstantPool::assignIndices(std::vector<Entry*>& sorted) {
  sorted.clear();
  if (mEntries.size() > kMaxEntries) {
    ErrorLog::printError("ConstantPool::assignIndices(): %zu constants, more than the %zu a class file can index\n",
                         mEntries.size(), kMaxEntries);
    return false;
  }
  for (auto& pair : mEntries) sorted.push_back(pair.second.get());
  // Equal counts keep the pool's order, so the same source numbers alike.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry* a, const Entry* b) { return a->mUseCount > b->mUseCount; });
  uint16_t index = 0;
  // Use counts of 2, 5 and 2 in pool order get indices 1, 0 and 2. A full pool ends at 65535, the
  // largest value the field holds.
  for (Entry* entry : sorted) entry->mIndex = index++;
  return true;
}
