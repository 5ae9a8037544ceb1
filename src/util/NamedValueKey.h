#ifndef QV_UTIL_NAMEDVALUEKEY_H
#define QV_UTIL_NAMEDVALUEKEY_H

#include <cstdint>

// The hash the named-value tables are ordered by: h = (h * 64 + byte) mod
// 101111 over the name's bytes taken as signed characters; "" hashes to 0.
int32_t namedValueHash(const char* name);

// The key of a named value: the name (not copied; it must outlive the table,
// in practice a string literal) and its hash. Keys order by the hash, and
// names that share a hash by their text, so every name has its own entry.
class NamedValueKey {
public:
  explicit NamedValueKey(const char* name) : mName(name), mHash(namedValueHash(name)) {}

  const char* getName() const { return mName; }
  int32_t getHash() const { return mHash; }

  bool operator<(const NamedValueKey& other) const;

private:
  const char* mName;
  int32_t mHash;
};

#endif
