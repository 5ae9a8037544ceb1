/*
 * Hashes names and orders keys by hash first, comparing texts only on a tie.
 */
#include "util/NamedValueKey.h"

#include <cstring>

namespace {
constexpr int32_t kHashFactor = 64;
constexpr int32_t kHashModulus = 101111;
}  // namespace

int32_t namedValueHash(const char* name) {
  int32_t h = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    // |h| < kHashModulus, so the product stays far inside 32 bits.
    h = (h * kHashFactor + static_cast<signed char>(*c)) % kHashModulus;
  }
  return h;
}

bool NamedValueKey::operator<(const NamedValueKey& other) const {
  if (mHash != other.mHash) return mHash < other.mHash;
  return mName != other.mName && std::strcmp(mName, other.mName) < 0;
}
