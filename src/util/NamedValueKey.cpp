#include "util/NamedValueKey.h"

#include "util/ErrorLog.h"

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

bool NamedValueKey::isNamed(const char* name) const {
  return mName == name || std::strcmp(mName, name) == 0;
}

void NamedValueKey::reportClash(const NamedValueKey& taken, const char* name) {
  ErrorLog::printError("NamedValueTable::set(%s): refused, its hash %d is already the name %s\n", name,
                       static_cast<int>(taken.getHash()), taken.getName());
}
