#include "util/NamedValueTable.h"

namespace {

// One table per value type and purpose, built on first use so that code in
// static constructors may already use it; destroyed at exit.
enum class Purpose { kFlags, kNumbers, kTexts, kCounts, kGLParams };

template <class T, Purpose P>
NamedValueTable<T>& processTable() {
  static NamedValueTable<T> table;
  return table;
}

}  // namespace

NamedValueTable<bool>& namedFlags() { return processTable<bool, Purpose::kFlags>(); }
NamedValueTable<float>& namedNumbers() { return processTable<float, Purpose::kNumbers>(); }
NamedValueTable<std::string>& namedTexts() { return processTable<std::string, Purpose::kTexts>(); }
NamedValueTable<int32_t>& namedCounts() { return processTable<int32_t, Purpose::kCounts>(); }
NamedValueTable<int32_t>& namedGLParams() { return processTable<int32_t, Purpose::kGLParams>(); }
