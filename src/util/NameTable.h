#ifndef QV_UTIL_NAMETABLE_H
#define QV_UTIL_NAMETABLE_H

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <string>
#include <utility>
#include <vector>

// Thrown by NameTable for an index outside the table, and for a name that
// no entry has.
class nametableError {};
class nametableIndexRange : public nametableError {};
class nametableKeyNotFound : public nametableError {};

// Two names of equal length whose letters agree without regard to case.
inline bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && compareStringsNoCase(a, b) == 0;
}

// A table of named entries indexed by a small dense ID: entry i holds a name
// and a value of type T, and a table of n entries holds exactly the IDs
// 0 .. n-1. Access by ID is one bounds test and an index into a vector (the
// interpreter's path); lookup by name is a linear scan that ignores letter
// case (the loader's path).
//
// Instances: the class table of loaded code (file-local class ID -> global
// class ID), the fields and methods of a class, the compiler's class cache
// and the brick box of the construction screens.
template <typename T>
class NameTable {
public:
  using Entry = std::pair<std::string, T>;

  NameTable() = default;
  NameTable(const NameTable&) = default;
  NameTable& operator=(const NameTable&) = default;
  virtual ~NameTable() = default;

  // The index when 0 <= index < size; otherwise reports the index, dumps the
  // trace stack and throws nametableIndexRange.
  int validIndex(int index) const {
    if (index < 0 || index >= size()) {
      ErrorLog::printError("NameTable::validIndex(%d) out of range 0 .. %d.\n", index, size());
      ErrorLog::printTraceStack();
      throw nametableIndexRange();
    }
    return index;
  }

  T& at(int index) { return mEntries[static_cast<size_t>(validIndex(index))].second; }
  const T& at(int index) const { return mEntries[static_cast<size_t>(validIndex(index))].second; }

  // The entry's name, or an empty name outside the table (never fails).
  const std::string& getName(int index) const {
    if (index < 0 || index >= size()) return emptyName();
    return mEntries[static_cast<size_t>(index)].first;
  }

  int size() const { return static_cast<int>(mEntries.size()); }
  int count() const { return size(); }

  // Replaces entry index, or grows the table to index + 1 entries with
  // unnamed default entries before it.
  void set(int index, const std::string& name, const T& value) {
    if (index < 0) {
      ErrorLog::suspend("../util/NameTable.h", __LINE__, "index >= 0");
      return;
    }
    if (index < size()) {
      mEntries[static_cast<size_t>(index)] = Entry(name, value);
      return;
    }
    // The vector grows by its own steps: a table filled one index after the
    // other copies its entries a few times, not once per entry.
    mEntries.resize(static_cast<size_t>(index));
    mEntries.emplace_back(name, value);
  }

  // Adds an entry at the end; returns its index.
  int append(const std::string& name, const T& value) {
    mEntries.emplace_back(name, value);
    return size() - 1;
  }

  // The first index whose name equals the text ignoring letter case, or -1.
  int find(const std::string& name) const {
    for (size_t i = 0; i < mEntries.size(); ++i) {
      if (sameNameIgnoringCase(mEntries[i].first, name)) return static_cast<int>(i);
    }
    return -1;
  }

  // The value of the first entry whose name equals the text ignoring letter
  // case; otherwise reports the name and throws nametableKeyNotFound.
  T& get(const std::string& name) {
    int index = find(name);
    if (index < 0) {
      ErrorLog::printError("NameTable cannot find entry '%s'.\n", name.c_str());
      throw nametableKeyNotFound();
    }
    return mEntries[static_cast<size_t>(index)].second;
  }

  // Makes the table exactly n entries long; new entries are unnamed.
  void resize(int n) { mEntries.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void reserve(int n) {
    if (n > 0) mEntries.reserve(static_cast<size_t>(n));
  }

  void clear() { mEntries.clear(); }

  typename std::vector<Entry>::const_iterator begin() const { return mEntries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return mEntries.end(); }

private:
  static const std::string& emptyName() {
    static const std::string empty;
    return empty;
  }

  std::vector<Entry> mEntries;
};

// Stores a text at an index of a string list, first growing the list with
// empty strings to index + 1 elements when the index lies beyond it.
inline void setStringAt(std::vector<std::string>& list, size_t index, const std::string& text) {
  if (index >= list.size()) list.resize(index + 1);
  list[index] = text;
}

#endif
