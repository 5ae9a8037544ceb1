#ifndef QV_LANGUAGE_CONSTANTPOOL_H
#define QV_LANGUAGE_CONSTANTPOOL_H

#include "language/ConstantBase.h"
#include "language/Operand.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The constants of one compilation that the code loads from the pool, each
// once with the number of loads that use it. When the class file is
// written the entries are numbered by falling use count, so the most used
// get the indices below 256 and the short load instructions.
class ConstantPool {
public:
  // An index is 16 bits wide.
  static constexpr size_t kMaxEntries = 65536;

  struct Entry {
    std::unique_ptr<ConstantBase> mConstant;
    uint32_t mUseCount = 0;
    uint16_t mIndex = 0;
  };

  // Refers to one pool entry; copies refer to the same entry.
  class handle : public Operand {
  public:
    explicit handle(Entry* entry = nullptr) : mEntry(entry) {}
    handle(const handle&) = default;
    handle& operator=(const handle&) = default;
    ~handle() override;
    std::string text() const override;
    Entry* entry() const { return mEntry; }
    uint32_t useCount() const { return mEntry ? mEntry->mUseCount : 0; }
    uint16_t index() const { return mEntry ? mEntry->mIndex : 0; }

  private:
    Entry* mEntry;
  };

  ConstantPool() = default;
  ConstantPool(const ConstantPool&) = delete;
  ConstantPool& operator=(const ConstantPool&) = delete;

  // Interns the constant (a copy of it) and counts one use of its entry.
  handle add(const ConstantBase& constant);
  handle add(int32_t value);
  handle add(float value);
  handle add(const std::string& value);

  // Numbers the entries by falling use count and lists them in index order.
  // False, numbering nothing, when there are more entries than an index can
  // address.
  bool assignIndices(std::vector<Entry*>& sorted);
  size_t size() const { return mEntries.size(); }

private:
  struct Less {
    bool operator()(const ConstantBase* a, const ConstantBase* b) const { return a->less(*b); }
  };
  std::map<const ConstantBase*, std::unique_ptr<Entry>, Less> mEntries;
};

#endif
