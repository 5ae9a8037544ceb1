#ifndef QV_TEMPLATE_OPCODEEMITTER_H
#define QV_TEMPLATE_OPCODEEMITTER_H

#include "template/OpcodeNode.h"

namespace kint {

struct Object;
struct OpcodeEntry;

// Building opcode chains. A chain grows at its tail link: the link the next
// node fills, at first the chain's head link and after each emission the
// new node's next link. A label placed at the current point is the tail
// link, so a jump to it continues with whatever is emitted after it.

// A node of the entry's kind (with the entry's handler as operand for
// CALL_BUILTIN), appended at the tail.
OpcodeNode* emit(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry);
// The same with an object operand (counted).
OpcodeNode* emitWithOperand(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                            Object* operand);
// A jump or call to a target that is not placed yet: the node waits in the
// target's chain until placeTarget (or call resolution) fills its operand.
OpcodeNode* emit_unresolved(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                            Object* target);
// A CALL of the template function of that name, waiting in the call table
// of the compilation in progress until the end of the template resolves it.
OpcodeNode* emitCall(OpcodeNode**& tail, const SourcePosition& position, const char* name);
// A jump to a link that is already placed.
OpcodeNode* emitJump(OpcodeNode**& tail, const SourcePosition& position, const OpcodeEntry& entry,
                     OpcodeNode** target);
// A CALL_BUILTIN node calling a built-in function.
OpcodeNode* emitBuiltinCall(OpcodeNode**& tail, const SourcePosition& position, Handler builtin);
// A TARGET_GEN node that copies text lines from the given file offset.
OpcodeNode* emitTargetGen(OpcodeNode**& tail, const SourcePosition& position, long fileOffset);

// Makes the link empty and the tail, so that what follows builds a
// sub-chain there (the operand of an IF_LIST or IF_RANGE node).
void startSubchain(OpcodeNode**& tail, OpcodeNode** link);

// Places an unresolved target at a link: every waiting jump continues there,
// and the target becomes a label marking the link. False when the target is
// not an unresolved symbol.
bool placeTarget(Object* target, OpcodeNode** link);

// Frees every node of a chain, sub-chains first, and releases the objects
// the nodes hold.
void freeChain(OpcodeNode* chain);

}  // namespace kint

#endif
