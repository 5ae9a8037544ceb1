#ifndef QV_UTIL_NAMEDVALUEKEY_H
#define QV_UTIL_NAMEDVALUEKEY_H

#include <cstdint>

// The hash the named-value tables are ordered by: h = (h * 64 + byte) mod
// 101111 over the name's bytes taken as signed characters; "" hashes to 0.
int32_t namedValueHash(const char* name);

// The key of a named value: the name (not copied; it must outlive the table,
// in practice a string literal) and its hash. Keys order by the hash alone.
class NamedValueKey {
public:
  explicit NamedValueKey(const char* name) : mName(name), mHash(namedValueHash(name)) {}

  const char* getName() const { return mName; }
  int32_t getHash() const { return mHash; }
  // Whether the key was made for this name (same text, not only same hash).
  bool isNamed(const char* name) const;

  bool operator<(const NamedValueKey& other) const { return mHash < other.mHash; }

  // Logs that a name was refused because its hash belongs to another name.
  static void reportClash(const NamedValueKey& taken, const char* name);

private:
  const char* mName;
  int32_t mHash;
};

#endif
