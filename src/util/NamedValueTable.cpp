#include "util/NamedValueTable.h"

// Built on first use, so that code in static constructors may already use
// them; destroyed at exit.

NamedValueTable<bool>& namedFlags() {
  static NamedValueTable<bool> table;
  return table;
}

NamedValueTable<float>& namedNumbers() {
  static NamedValueTable<float> table;
  return table;
}

NamedValueTable<std::string>& namedTexts() {
  static NamedValueTable<std::string> table;
  return table;
}

NamedValueTable<int32_t>& namedCounts() {
  static NamedValueTable<int32_t> table;
  return table;
}

NamedValueTable<int32_t>& namedGLParams() {
  static NamedValueTable<int32_t> table;
  return table;
}
