/*
 * Prints compiled opcode chains to the trace stream in readable form. dumpChain walks the next
 * links and calls dumpNode for each line, which leaves the last column to dumpOperand. Jumps are
 * printed but not followed, so loops in the template code do not repeat in the output.
 */
#include "template/OpcodeDump.h"

#include "template/BuiltinTable.h"
#include "template/ErrorReport.h"
#include "template/OpcodeNode.h"
#include "template/OpcodeTable.h"
#include "template/Streams.h"
#include "template/TemplateFile.h"
#include "template/ValuePrinter.h"

#include <cstdint>
#include <ostream>

namespace kint {

namespace {

unsigned long identity(const void* pointer) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer));
}

// The node a jump continues with, as the link leads now.
const OpcodeNode* jumpDestination(const OpcodeNode* node) {
  // A jump stores the address of a link, not of a node, hence the second step. A link that is
  // still empty gives null and prints as 0.
  return node->mOperand.mTarget != nullptr ? *node->mOperand.mTarget : nullptr;
}

void dumpOperand(const OpcodeNode* node, std::ostream& trace) {
  switch (node->mKind) {
    case NodeKind::GOTO:
    case NodeKind::BREAK_AND:
    case NodeKind::BREAK_OR:
    case NodeKind::JUMP_FALSE:
    case NodeKind::JUMP_NIL:
    case NodeKind::JUMP_TRUE:
      printFormatted(trace, "%8lX", identity(jumpDestination(node)));
      break;
    case NodeKind::IF_LIST:
    case NodeKind::IF_RANGE:
      printFormatted(trace, "opcode chain at %8lX", identity(node->mOperand.mSubchain));
      break;
    case NodeKind::CALL_BUILTIN: {
      Handler handler = node->mOperand.mHandler;
      // The opcode handlers are searched before the built-in functions; a handler found in neither
      // is shown by its address.
      const char* name = handlerName(handler);
      if (name == nullptr) name = builtinName(handler);
      if (name != nullptr) {
        trace << name;
      } else {
        printFormatted(trace, "function at %08lX", identity(reinterpret_cast<const void*>(handler)));
      }
      break;
    }
    case NodeKind::TARGET_GEN:
      printFormatted(trace, "file offset %ld", node->mOperand.mFileOffset);
      break;
    case NodeKind::RETURN:
    case NodeKind::RETURN_NIL:
    case NodeKind::TEXIT:
      break;
    // Reads the operand as an object. A node kind that stores something else in the union needs
    // its own case above.
    default:
      printValue(node->mOperand.mObject, trace);
      break;
  }
}

}  // namespace

void dumpNode(const OpcodeNode* node) {
  std::ostream& trace = traceStream();
  // The file name is padded or cut to 12 characters to keep the columns aligned.
  printFormatted(trace, "%-12.12s %5u %8lX    ", node->mFile != nullptr ? node->mFile->fileName() : "",
                 node->mLine, identity(node));
  uint8_t kind = static_cast<uint8_t>(node->mKind);
  const char* name = nodeKindName(kind);
  if (name != nullptr) {
    printFormatted(trace, "%-14s    ", name);
    dumpOperand(node, trace);
  } else {
    // The operand is not read here, because the kind is what tells which union member is valid.
    printFormatted(trace, "<<unknown %02X>>    ?", kind);
  }
  trace << "\n";
}

void dumpChain(const OpcodeNode* chain) {
  std::ostream& trace = traceStream();
  VariableValuesHidden hidden;
  trace << "*****  Dumping opcode chain  *****\n";
  for (const OpcodeNode* node = chain; node != nullptr; node = node->mNext) {
    dumpNode(node);
    if (node->mKind == NodeKind::IF_LIST || node->mKind == NodeKind::IF_RANGE) {
      // The nested dump has its own start and end lines, even for an empty sub-chain. Its first
      // node shows the same address as the operand just printed.
      dumpChain(node->mOperand.mSubchain);
    }
  }
  trace << "*****  End of opcode chain   *****\n";
}

}  // namespace kint
