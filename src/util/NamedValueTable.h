#ifndef QV_UTIL_NAMEDVALUETABLE_H
#define QV_UTIL_NAMEDVALUETABLE_H

#include "util/NamedValueKey.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

// A process-wide table of global values addressed by name: the shell enters
// its names at start-up, and any code reads or changes them by naming them.
// Entries are found by the name's hash and then its text, so two names never
// share a value, even when their hashes are equal.
template <class T>
class NamedValueTable {
public:
  // The value entered under the name, or null. Never inserts.
  T* find(const char* name) {
    auto it = mEntries.find(NamedValueKey(name));
    return it != mEntries.end() ? &it->second : nullptr;
  }
  const T* find(const char* name) const { return const_cast<NamedValueTable*>(this)->find(name); }

  // The value entered under the name; std::domain_error carrying the name
  // when there is none. Never inserts.
  T& get(const char* name) {
    T* value = find(name);
    if (value == nullptr) throw std::domain_error(name);
    return *value;
  }
  const T& get(const char* name) const { return const_cast<NamedValueTable*>(this)->get(name); }

  // Enters the name if it is new, then stores the value.
  void set(const char* name, const T& value) { mEntries[NamedValueKey(name)] = value; }

  size_t size() const { return mEntries.size(); }

private:
  std::map<NamedValueKey, T> mEntries;
};

// The five tables of the process, built on first use.
NamedValueTable<bool>& namedFlags();
NamedValueTable<float>& namedNumbers();
NamedValueTable<std::string>& namedTexts();
NamedValueTable<int32_t>& namedCounts();
NamedValueTable<int32_t>& namedGLParams();  // GL enumeration values

#endif
