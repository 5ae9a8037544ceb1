/*
 * Runs a chain of opcode nodes against the shared value stack. runChain is the loop: it takes a
 * node, leaves the longer opcodes to the helpers above it, and then follows either the node's own
 * next link or a jump target. CALL_BUILTIN nodes run the handler they carry, and CALL nodes go to
 * callFunction. An error raised while a node runs unwinds to runChain, which adds the place to the
 * traceback and passes the error on.
 */
#include "template/Interpreter.h"

#include "template/CallFrame.h"
#include "template/CatchPoint.h"
#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/ObjectCompare.h"
#include "template/OpcodeDump.h"
#include "template/OpcodeNode.h"
#include "template/OpcodeTable.h"
#include "template/OutputArea.h"
#include "template/Ref.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/TemplateFile.h"
#include "template/ValueStack.h"

#include <cstring>
#include <ostream>

namespace kint {

namespace {

constexpr int kTargetChunkSize = 100;  // at most 99 characters a read

const char* fileNameOf(const OpcodeNode* node) {
  return node->mFile != nullptr ? node->mFile->fileName() : "";
}

// The node a jump continues with.
const OpcodeNode* jumpTarget(const OpcodeNode* node, OpcodeNode** link) {
  // The operand is the address of a link, not of a node, so the target is read when the jump runs.
  // A link that holds null is valid and ends the chain.
  if (link == nullptr) {
    executeError("%s jumps to a target that was never placed", nodeKindName(static_cast<uint8_t>(node->mKind)));
  }
  return *link;
}

void traceNode(const OpcodeNode* node) {
  uint16_t level = traceLevel();
  // Level 1 shows the nodes alone; from 2 up the top of the stack is printed before each node.
  if (level > 1) {
    if (stackHasValues()) {
      printFormatted(traceStream(), "===> %O\n", peeko());
    } else {
      traceStream() << "===> empty stack\n";
    }
  }
  if (level != 0) dumpNode(node);
}

Object* requireVariable(Object* operand, const char* format) {
  if (!isVariable(operand)) executeError(format, operand);
  return operand;
}

void stepVariable(Object* operand, int32_t step, const char* format) {
  Object* variable = requireVariable(operand, format);
  Ref next(makeInteger(wrapAdd(toInteger(variable), step)));
  assignVariable(variable, next.get());
}

// Takes a value off the stack and pushes the element that carries the tag. A list is searched up
// to its first match and a range answers to "lo" and "hi"; other values, and tags not found, give
// nil.
void tagSearch(Object* tag) {
  if (kindOf(tag) != KindString) executeError("TAG_SEARCH does not contain a string, but %O", tag);
  Ref value = popval();
  Object* found = nullptr;
  switch (kindOf(value.get())) {
    case KindNil:
    case KindList:
      for (Object* cell = value.get(); isList(cell); cell = cell->mC) {
        if (compareObjects(cell->mA.mObject, tag, false) == 0) {
          found = cell->mB.mObject;
          break;
        }
      }
      break;
    case KindRange:
      if (tag->mA.mLength == 2 && std::memcmp(tag->mB.mBytes, "lo", 2) == 0) found = value.get()->mA.mObject;
      if (tag->mA.mLength == 2 && std::memcmp(tag->mB.mBytes, "hi", 2) == 0) found = value.get()->mB.mObject;
      break;
    default:
      break;
  }
  // found is borrowed from value, so it has to be pushed while value is still held.
  push(found);
}

// Copies count text lines of the node's template file, from the node's file
// offset, to the current output.
void targetGen(const OpcodeNode* node) {
  Ref count = popval();
  if (kindOf(count.get()) != KindInteger) {
    executeError("bad TARGET GEN calling sequence:  need integer, not %O", count.get());
  }
  TemplateFile* file = node->mFile;
  if (file == nullptr || !file->seekTo(node->mOperand.mFileOffset)) {
    executeError("TARGET GEN error locating target-mode lines");
  }
  char chunk[kTargetChunkSize];
  // Only newlines count as copied lines. A line of 250 characters, its newline included, needs at
  // least three reads of up to 99 and still counts once.
  for (int32_t copied = 0; copied < count.get()->mA.mInteger;) {
    int length = file->readChunk(chunk, sizeof chunk);
    if (length <= 0) executeError("TARGET GEN error reading lines");
    if (chunk[length - 1] == '\r') --length;
    writeOutput(static_cast<size_t>(length), chunk);
    // Dropping the '\r' can leave an empty chunk, so the length is tested before the last
    // character is read.
    if (length > 0 && chunk[length - 1] == '\n') ++copied;
  }
}

void testVariable(Object* operand, bool exact) {
  Ref value = popval();
  pushTruth(compareObjects(dereference(operand), value.get(), exact) == 0);
}

// A one-cell list wraps any value that is neither nil nor a list.
Ref asList(Ref list) {
  if (list.get() == nullptr || isList(list.get())) return list;
  return Ref(get_list(nullptr, list.get(), nullptr));
}

void cons(Object* tag, Object* element, Object* list) {
  push(get_list(tag, element, list));
}

}  // namespace

void runChain(OpcodeNode* chain) {
  CatchPoint catchPoint;
  const OpcodeNode* current = nullptr;
  try {
    if (hasOption('u')) dumpChain(chain);
    current = chain;
    while (current != nullptr) {
      // The following node is the default; jumps and subchains below replace it.
      const OpcodeNode* next = current->mNext;
      traceNode(current);
      Object* operand = current->mOperand.mObject;
      switch (current->mKind) {
        case NodeKind::BREAK_AND:
          // A false operand stays on the stack as the result and the jump skips the rest;
          // otherwise it is dropped, and the code that follows supplies the result. BREAK_OR does
          // the same with the truth reversed.
          if (isFalse(peeko())) {
            next = jumpTarget(current, current->mOperand.mTarget);
          } else {
            popo();
          }
          break;
        case NodeKind::BREAK_OR:
          if (isFalse(peeko())) {
            popo();
          } else {
            next = jumpTarget(current, current->mOperand.mTarget);
          }
          break;
        case NodeKind::CALL:
          callFunction(operand);
          break;
        case NodeKind::CALL_BUILTIN:
          current->mOperand.mHandler();
          break;
        case NodeKind::DEC_VAR:
          stepVariable(operand, -1, "DEC_VAR not operating on a variable, but %O");
          break;
        case NodeKind::INC_VAR:
          stepVariable(operand, 1, "INC_VAR not operating on a variable, but %O");
          break;
        case NodeKind::GOTO:
          next = jumpTarget(current, current->mOperand.mTarget);
          break;
        case NodeKind::GO_INDIRECT: {
          // The operand is dereferenced at run time, so one node can lead to different labels as
          // its variable changes.
          Object* label = dereference(operand);
          if (!isSymbolOfType(label, SymbolLabel)) {
            executeError("GO_INDIRECT target is not a label symbol, but %O", label);
          }
          next = jumpTarget(current, label->mB.mLabelLink);
          break;
        }
        case NodeKind::IF_LIST: {
          // The value is only looked at and stays on the stack for the subchain. Nil counts as the
          // empty list. Control moves to the subchain and comes back only if the links there lead
          // back.
          Object* top = dereference(peeko());
          if (top == nullptr || isList(top)) next = current->mOperand.mSubchain;
          break;
        }
        case NodeKind::IF_RANGE:
          if (kindOf(dereference(peeko())) == KindRange) next = current->mOperand.mSubchain;
          break;
        case NodeKind::JUMP_FALSE:
          if (isFalse(popval().get())) next = jumpTarget(current, current->mOperand.mTarget);
          break;
        case NodeKind::JUMP_TRUE:
          if (!isFalse(popval().get())) next = jumpTarget(current, current->mOperand.mTarget);
          break;
        case NodeKind::JUMP_NIL:
          if (popval().get() == nullptr) next = jumpTarget(current, current->mOperand.mTarget);
          break;
        case NodeKind::POP_ASN_VAR: {
          Ref value = popval();
          requireVariable(operand, "operand of POP_ASN_VAR not a variable, but %O");
          assignVariable(operand, value.get());
          break;
        }
        case NodeKind::PUSH:
          push(operand);
          break;
        case NodeKind::TAG_SEARCH:
          tagSearch(operand);
          break;
        case NodeKind::TARGET_GEN:
          targetGen(current);
          break;
        case NodeKind::TEST_VAR_EQ:
          testVariable(operand, true);
          break;
        case NodeKind::MATCH_VAR_EQ:
          testVariable(operand, false);
          break;
        case NodeKind::MAKE_LIST: {
          // popo keeps a variable as the element itself instead of taking its value at this
          // moment.
          Ref value = popo();
          cons(operand, value.get(), nullptr);
          break;
        }
        case NodeKind::CONS: {
          // CONS finds the list on top of the element, RCONS the element on top of the list, so
          // the pops are in opposite order while the resulting cell has the same shape.
          Ref list = asList(popval());
          Ref element = popo();
          cons(operand, element.get(), list.get());
          break;
        }
        case NodeKind::RCONS: {
          Ref element = popo();
          Ref list = asList(popval());
          cons(operand, element.get(), list.get());
          break;
        }
        case NodeKind::RETURN:
        case NodeKind::TEXIT:
          return;
        case NodeKind::RETURN_NIL:
          push(nullptr);
          return;
        default:
          executeError("opcode type %02X is not recognized", static_cast<unsigned>(current->mKind));
      }
      current = next;
    }
  } catch (const ErrorUnwind&) {
    // Without an error code the unwind is passed on untouched and adds no line.
    if (catchPoint.errorCode() == 0) throw;
    // current is still null if the chain dump failed before the first node, and then there is no
    // place to report.
    if (current != nullptr) {
      printFormatted(errorStream(), "    in template \"%s\" at line %u\n", fileNameOf(current), current->mLine);
    }
    // Passes the error outward, so nested chains each add their line, the innermost first.
    raiseError(0);
  }
}

}  // namespace kint
