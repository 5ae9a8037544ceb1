#ifndef QV_TEMPLATE_INTERPRETER_H
#define QV_TEMPLATE_INTERPRETER_H

namespace kint {

struct OpcodeNode;

// Runs an opcode chain to its end (or to a RETURN) over the value stack. An
// error passing through adds "    in template \"<file>\" at line <n>" for
// the node being run to the traceback.
void runChain(OpcodeNode* chain);

}  // namespace kint

#endif
