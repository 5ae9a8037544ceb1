#ifndef QV_TEMPLATE_OPCODETABLE_H
#define QV_TEMPLATE_OPCODETABLE_H

#include "template/OpcodeNode.h"

#include <cstddef>

namespace kint {

// The opcodes, by number.
enum class Op : uint8_t {
  GOTO, JUMP_TRUE, JUMP_FALSE, JUMP_NIL, BREAK_AND, BREAK_OR, IF_LIST, IF_RANGE,
  GO_INDIRECT, CALL, RETURN, RETURN_NIL, ENTER, TEXIT, CALL_BUILTIN, PUSH,
  DISCARD, DUPLICATE, SWAP, GET_ARGLIST, TAG_SEARCH, SUBSCRIPT, CONS, RCONS,
  MAKE_LIST, CAT_LIST, NOT, RANGE, CAT_STRING, ADD, SUBTRACT, NEGATE,
  MULTIPLY, DIVIDE, DEREFERENCE, ASSIGN_, POP_ASSIGN, POP_ASN_VAR, INCREMENT, DECREMENT,
  LOOK_INC, LOOK_DEC, INC_VAR, DEC_VAR, REVERSE, TEST_EQ, TEST_NE, TEST_LT,
  TEST_LE, TEST_GT, TEST_GE, TEST_VAR_EQ, MATCH_VAR_EQ, TARGET_GEN, GEN, MODULO,
};
constexpr size_t kOpcodeCount = 56;

// An opcode: the node kind it emits and, for kind CALL_BUILTIN, its handler.
struct OpcodeEntry {
  NodeKind mKind;
  Handler mHandler;
  const char* mName;
};

extern const OpcodeEntry kOpcodeTable[kOpcodeCount];

inline const OpcodeEntry& opcode(Op op) {
  return kOpcodeTable[static_cast<size_t>(op)];
}

// The dump name of the node kinds and of the handlers; null when unknown.
const char* nodeKindName(uint8_t kind);
const char* handlerName(Handler handler);

}  // namespace kint

#endif
