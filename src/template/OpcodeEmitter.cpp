/*
 * Builds chains of opcode nodes, connects jumps to their targets and frees the chains again. Each
 * emit function goes through emit, which appends a node at the tail link and moves the tail on;
 * the variants then fill in the operand. Targets not yet known collect their nodes in a waiting
 * chain threaded through the operands, until placeTarget replaces those links by the real target.
 * freeChain relies on the node kind to know what an operand holds, so kind and operand must always
 * match.
 */
#include "template/OpcodeEmitter.h"

#include "template/BlockAllocator.h"
#include "template/CompileState.h"
#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/OpcodeTable.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/SymbolTable.h"
#include "template/TemplateFile.h"
#include "template/ValuePrinter.h"

#include <ostream>

namespace kint {

namespace {

// Tells freeChain which operands are counted objects. A kind emitted with an object but absent
// here would leak its reference; one listed wrongly would have a link or offset released as an
// object.
bool ownsObjectOperand(NodeKind kind) {
  switch (kind) {
    case NodeKind::CALL:
    case NodeKind::DEC_VAR:
    case NodeKind::GO_INDIRECT:
    case NodeKind::INC_VAR:
    case NodeKind::POP_ASN_VAR:
    case NodeKind::PUSH:
    case NodeKind::TAG_SEARCH:
    case NodeKind::TEST_VAR_EQ:
    case NodeKind::MAKE_LIST:
    case NodeKind::CONS:
    case NodeKind::RCONS:
    case NodeKind::MATCH_VAR_EQ:
      return true;
    default:
      return false;
  }
}

OpcodeNode* appendNode(OpcodeNode**& tail, const SourcePosition& position, NodeKind kind) {
  OpcodeNode* node = static_cast<OpcodeNode*>(allocBlock(sizeof(OpcodeNode), kOpcodeTag));
  node->mNext = nullptr;
  node->mKind = kind;
  // Starts as null so that a node whose operand is never filled can still be freed.
  node->mOperand.mObject = nullptr;
  node->mFile = position.mFile;
  node->mLine = position.mLine;
  *tail = node;
  tail = &node->mNext;
  return node;
}

}  // namespace

OpcodeNode* emit(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry) {
  if (hasOption('g')) {
    printFormatted(traceStream(), "Emitting %s for file %s line %u\n", entry.mName,
                   position.mFile != nullptr ? position.mFile->fileName() : "", position.mLine);
  }
  OpcodeNode* node = appendNode(tail, position, entry.mKind);
  // Other kinds keep a null operand until the caller fills it.
  if (entry.mKind == NodeKind::CALL_BUILTIN) node->mOperand.mHandler = entry.mHandler;
  return node;
}

OpcodeNode* emitWithOperand(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                            Object* operand) {
  OpcodeNode* node = emit(tail, position, entry);
  // This reference belongs to the node and is dropped by freeChain, provided ownsObjectOperand
  // lists the kind.
  addRef(operand);
  node->mOperand.mObject = operand;
  if (hasOption('g')) {
    std::ostream& trace = traceStream();
    trace << "  with ";
    printValue(operand, trace);
    trace << "\n";
  }
  return node;
}

OpcodeNode* emit_unresolved(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                            Object* target) {
  if (!isSymbolOfType(target, SymbolUnresolved)) error("emit_unresolved was passed a bad target!");
  OpcodeNode* node = emit(tail, position, entry);
  // The node goes to the front of the waiting chain, so the latest comes first. Until it is
  // resolved its operand is this link, not an object.
  node->mOperand.mWaitingNext = target->mB.mWaiting;
  target->mB.mWaiting = node;
  if (hasOption('g') && target->mA.mName != nullptr && target->mA.mName[0] != '\0') {
    printFormatted(traceStream(), "  to %s\n", target->mA.mName);
  }
  return node;
}

OpcodeNode* emitCall(OpcodeNode**& tail, const SourcePosition& position, const char* name) {
  Object* target =
      findOrAddSymbol(call_table(), name, SymbolUnresolved, "bad unresolved-call table entry for function %s");
  return emit_unresolved(tail, position, opcode(Op::CALL), target);
}

OpcodeNode* emitJump(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                     OpcodeNode** target) {
  OpcodeNode* node = emit(tail, position, entry);
  // Keeping the link's address lets the jump reach a node that is put there later; the link must
  // therefore stay in place as long as the node is used.
  node->mOperand.mTarget = target;
  return node;
}

OpcodeNode* emitBuiltinCall(OpcodeNode**& tail, const SourcePosition& position, Handler builtin) {
  OpcodeNode* node = emit(tail, position, opcode(Op::CALL_BUILTIN));
  // Replaces the handler that emit copied from the table entry.
  node->mOperand.mHandler = builtin;
  return node;
}

OpcodeNode* emitTargetGen(OpcodeNode**& tail, const SourcePosition& position, long fileOffset) {
  OpcodeNode* node = emit(tail, position, opcode(Op::TARGET_GEN));
  node->mOperand.mFileOffset = fileOffset;
  return node;
}

// The old tail is overwritten, so a caller that wants to continue the outer chain must save it
// first.
void startSubchain(OpcodeNode**& tail, OpcodeNode** link) {
  *link = nullptr;
  tail = link;
}

bool placeTarget(Object* target, OpcodeNode** link) {
  if (!isSymbolOfType(target, SymbolUnresolved)) return false;
  for (OpcodeNode* node = target->mB.mWaiting; node != nullptr;) {
    // Read before the target is stored, because both share the operand union.
    OpcodeNode* next = node->mOperand.mWaitingNext;
    node->mOperand.mTarget = link;
    node = next;
  }
  // Type and word B change together, as the type says how word B is read; freeSymbolPayload would
  // otherwise walk the label link as waiting nodes. The flags go from 0x8E to 0xAE, and placing
  // the target again returns false.
  setSymbolType(target, SymbolLabel);
  target->mB.mLabelLink = link;
  return true;
}

// Recursion goes only as deep as sub-chains are nested, while the nodes of one chain are freed in
// the loop. Jump targets are left alone, as they merely point at links.
void freeChain(OpcodeNode* chain) {
  while (chain != nullptr) {
    OpcodeNode* next = chain->mNext;
    if (chain->mKind == NodeKind::IF_LIST || chain->mKind == NodeKind::IF_RANGE) {
      freeChain(chain->mOperand.mSubchain);
    } else if (ownsObjectOperand(chain->mKind)) {
      releaseObject(chain->mOperand.mObject);
    }
    freeBlock(chain, sizeof(OpcodeNode), kOpcodeTag);
    chain = next;
  }
}

}  // namespace kint
