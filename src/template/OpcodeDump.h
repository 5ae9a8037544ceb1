#ifndef QV_TEMPLATE_OPCODEDUMP_H
#define QV_TEMPLATE_OPCODEDUMP_H

namespace kint {

struct OpcodeNode;

// Writes a chain to the trace stream, one line per node, each sub-chain of
// an IF_LIST or IF_RANGE node in full right after its node.
void dumpChain(const OpcodeNode* chain);
// Writes one node's line: file, line and identity, kind name, operand.
void dumpNode(const OpcodeNode* node);

}  // namespace kint

#endif
