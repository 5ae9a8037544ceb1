#include "vm/VmType.h"

#include <gtest/gtest.h>

#include <cstdint>

// Every 16-bit code, the unused ones and both ends among them: objects
// (codes above 0), arrays, strings and handlers hold heap references;
// nothing else does.
TEST(VmType, EveryCodeAnswersWhetherItsPayloadIsAHeapReference) {
  for (int32_t code = INT16_MIN; code <= INT16_MAX; ++code) {
    const VmType type(static_cast<int16_t>(code));
    const bool expected = code > 0 || code == VMARRAY || code == VMSTRING || code == VMHANDLER;
    ASSERT_EQ(expected, type.isReferenceType()) << code;
  }
}
