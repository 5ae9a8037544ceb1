#ifndef QV_TEMPLATE_OPCODENODE_H
#define QV_TEMPLATE_OPCODENODE_H

#include <cstdint>

namespace kint {

struct Object;
class TemplateFile;

// A handler or built-in function: works on the value stack, no arguments.
using Handler = void (*)();

// The kinds of node the interpreter carries out itself. Every other opcode
// is a handler called by a CALL_BUILTIN node.
enum class NodeKind : uint8_t {
  BREAK_AND = 0,
  BREAK_OR = 1,
  CALL = 2,
  CALL_BUILTIN = 3,
  DEC_VAR = 4,
  GOTO = 5,
  GO_INDIRECT = 6,
  IF_LIST = 7,
  IF_RANGE = 8,
  INC_VAR = 9,
  JUMP_FALSE = 10,
  JUMP_NIL = 11,
  JUMP_TRUE = 12,
  POP_ASN_VAR = 13,
  PUSH = 14,
  TAG_SEARCH = 15,
  TARGET_GEN = 16,
  TEST_VAR_EQ = 17,
  MAKE_LIST = 18,
  CONS = 19,
  RCONS = 20,
  MATCH_VAR_EQ = 21,
  RETURN = 22,
  RETURN_NIL = 23,
  TEXIT = 24,
};
constexpr uint8_t kLastNodeKind = 24;

// One node of an opcode chain (block "OPCODE"). The next link comes first,
// so a pointer to a node is also a pointer to its next link. A jump target
// is a link: taking the jump continues with the node the link leads to.
struct OpcodeNode {
  OpcodeNode* mNext;
  NodeKind mKind;
  union Operand {
    Object* mObject;            // tag, variable, function or constant (counted)
    OpcodeNode** mTarget;       // where a jump continues
    OpcodeNode* mSubchain;      // IF_LIST, IF_RANGE
    OpcodeNode* mWaitingNext;   // next node waiting for the same unresolved target
    Handler mHandler;           // CALL_BUILTIN
    long mFileOffset;           // TARGET_GEN
  } mOperand;
  TemplateFile* mFile;
  uint32_t mLine;
};

// Where the compiler found the text of a node.
struct SourcePosition {
  TemplateFile* mFile;
  uint32_t mLine;
};

constexpr const char* kOpcodeTag = "OPCODE";

}  // namespace kint

#endif
