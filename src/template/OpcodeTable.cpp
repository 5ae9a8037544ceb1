/*
 * Maps an opcode number to the node kind, handler and name that go with it, and turns node kinds
 * and handlers back into names for dumps. The compiler picks an entry through opcode(), which
 * indexes the table directly, so the order of the rows is part of the contract. The two name
 * functions only read constant tables and answer null for what they do not know.
 */
#include "template/OpcodeTable.h"

#include "template/Handlers.h"

#include <cstring>

namespace kint {

// Row i must describe the Op whose value is i: Op::DISCARD is 16, so the seventeenth row holds
// handleDiscard. A row missing in the middle still compiles, but shifts the later opcodes onto
// wrong entries and leaves a zeroed one at the end. Add an opcode at the same place here and in
// Op, and raise kOpcodeCount.
const OpcodeEntry kOpcodeTable[kOpcodeCount] = {
    {NodeKind::GOTO, nullptr, "GOTO"},
    {NodeKind::JUMP_TRUE, nullptr, "JUMP_TRUE"},
    {NodeKind::JUMP_FALSE, nullptr, "JUMP_FALSE"},
    {NodeKind::JUMP_NIL, nullptr, "JUMP_NIL"},
    {NodeKind::BREAK_AND, nullptr, "BREAK_AND"},
    {NodeKind::BREAK_OR, nullptr, "BREAK_OR"},
    {NodeKind::IF_LIST, nullptr, "IF_LIST"},
    {NodeKind::IF_RANGE, nullptr, "IF_RANGE"},
    {NodeKind::GO_INDIRECT, nullptr, "GO_INDIRECT"},
    {NodeKind::CALL, nullptr, "CALL"},
    {NodeKind::RETURN, nullptr, "RETURN"},
    {NodeKind::RETURN_NIL, nullptr, "RETURN_NIL"},
    {NodeKind::CALL_BUILTIN, &handleEnter, "ENTER"},
    {NodeKind::TEXIT, nullptr, "TEXIT"},
    {NodeKind::CALL_BUILTIN, nullptr, "CALL_BUILTIN"},  // the compiler stores the built-in
    {NodeKind::PUSH, nullptr, "PUSH"},
    {NodeKind::CALL_BUILTIN, &handleDiscard, "DISCARD"},
    {NodeKind::CALL_BUILTIN, &handleDuplicate, "DUPLICATE"},
    {NodeKind::CALL_BUILTIN, &handleSwap, "SWAP"},
    {NodeKind::CALL_BUILTIN, &handleGetArglist, "GET_ARGLIST"},
    {NodeKind::TAG_SEARCH, nullptr, "TAG_SEARCH"},
    {NodeKind::CALL_BUILTIN, &handleSubscript, "SUBSCRIPT"},
    {NodeKind::CONS, nullptr, "CONS"},
    {NodeKind::RCONS, nullptr, "RCONS"},
    {NodeKind::MAKE_LIST, nullptr, "MAKE_LIST"},
    {NodeKind::CALL_BUILTIN, &handleCatList, "CAT_LIST"},
    {NodeKind::CALL_BUILTIN, &handleNot, "NOT"},
    {NodeKind::CALL_BUILTIN, &handleRange, "RANGE"},
    {NodeKind::CALL_BUILTIN, &handleCatString, "CAT_STRING"},
    {NodeKind::CALL_BUILTIN, &handleAdd, "ADD"},
    {NodeKind::CALL_BUILTIN, &handleSubtract, "SUBTRACT"},
    {NodeKind::CALL_BUILTIN, &handleNegate, "NEGATE"},
    {NodeKind::CALL_BUILTIN, &handleMultiply, "MULTIPLY"},
    {NodeKind::CALL_BUILTIN, &handleDivide, "DIVIDE"},
    {NodeKind::CALL_BUILTIN, &handleDereference, "DEREFERENCE"},
    {NodeKind::CALL_BUILTIN, &handleAssign, "ASSIGN_"},
    {NodeKind::CALL_BUILTIN, &handlePopAssign, "POP_ASSIGN"},
    {NodeKind::POP_ASN_VAR, nullptr, "POP_ASN_VAR"},
    {NodeKind::CALL_BUILTIN, &handleIncrement, "INCREMENT"},
    {NodeKind::CALL_BUILTIN, &handleDecrement, "DECREMENT"},
    {NodeKind::CALL_BUILTIN, &handleLookInc, "LOOK_INC"},
    {NodeKind::CALL_BUILTIN, &handleLookDec, "LOOK_DEC"},
    {NodeKind::INC_VAR, nullptr, "INC_VAR"},
    {NodeKind::DEC_VAR, nullptr, "DEC_VAR"},
    {NodeKind::CALL_BUILTIN, &handleReverse, "REVERSE"},
    {NodeKind::CALL_BUILTIN, &handleTestEq, "TEST_EQ"},
    {NodeKind::CALL_BUILTIN, &handleTestNe, "TEST_NE"},
    {NodeKind::CALL_BUILTIN, &handleTestLt, "TEST_LT"},
    {NodeKind::CALL_BUILTIN, &handleTestLe, "TEST_LE"},
    {NodeKind::CALL_BUILTIN, &handleTestGt, "TEST_GT"},
    {NodeKind::CALL_BUILTIN, &handleTestGe, "TEST_GE"},
    {NodeKind::TEST_VAR_EQ, nullptr, "TEST_VAR_EQ"},
    {NodeKind::MATCH_VAR_EQ, nullptr, "MATCH_VAR_EQ"},
    {NodeKind::TARGET_GEN, nullptr, "TARGET_GEN"},
    {NodeKind::CALL_BUILTIN, &handleGen, "GEN"},
    {NodeKind::CALL_BUILTIN, &handleModulo, "MODULO"},
};

namespace {

// Indexed by the NodeKind value, whose order is not that of Op: BREAK_AND comes first here, GOTO
// comes first there. A slot without a name would be null, which callers see as an unknown kind.
const char* const kNodeKindNames[kLastNodeKind + 1] = {
    "BREAK_AND", "BREAK_OR", "CALL", "CALL_BUILTIN", "DEC_VAR", "GOTO", "GO_INDIRECT",
    "IF_LIST", "IF_RANGE", "INC_VAR", "JUMP_FALSE", "JUMP_NIL", "JUMP_TRUE", "POP_ASN_VAR",
    "PUSH", "TAG_SEARCH", "TARGET_GEN", "TEST_VAR_EQ", "MAKE_LIST", "CONS", "RCONS",
    "MATCH_VAR_EQ", "RETURN", "RETURN_NIL", "TEXIT",
};

}  // namespace

const char* nodeKindName(uint8_t kind) {
  return kind <= kLastNodeKind ? kNodeKindNames[kind] : nullptr;
}

const char* handlerName(Handler handler) {
  // Rows without a handler hold null too, so a search for null would stop at the first row and
  // answer "GOTO".
  if (handler == nullptr) return nullptr;
  for (const OpcodeEntry& entry : kOpcodeTable) {
    if (entry.mHandler == handler) {
      // The table's name for this opcode has the underscore of its enumerator, which the dump
      // leaves out.
      return std::strcmp(entry.mName, "ASSIGN_") == 0 ? "ASSIGN" : entry.mName;
    }
  }
  return nullptr;
}

}  // namespace kint
