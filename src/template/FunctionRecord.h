#ifndef QV_TEMPLATE_FUNCTIONRECORD_H
#define QV_TEMPLATE_FUNCTIONRECORD_H

#include <cstdint>

namespace kint {

struct Object;
struct OpcodeNode;

// The value of a function symbol (block "FUNCTION"). Every chain below is
// linked through word C of its symbols and holds counted references.
struct FunctionRecord {
  Object* mVariables;         // reset on every call (and saved around recursive calls)
  Object* mPrivateVariables;  // compiler-made; merged into mVariables when compiled
  Object* mParameters;        // one variable per formal parameter; value = default or nil
  OpcodeNode* mCode;
  uint32_t mActiveCalls;      // calls of this function now running
};

constexpr const char* kFunctionTag = "FUNCTION";

}  // namespace kint

#endif
