#include "vm/Interpreter.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/Opcode.h"
#include "vm/OpcodeInfo.h"
#include "vm/OperandStack.h"
#include "vm/VMTrace.h"
#include "vm/VirtualMachine.h"
#include "vm/VmBuiltins.h"
#include "vm/VmCheck.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <array>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

// Operand bytes per opcode as the loop reads them: the widths of the
// instruction set, except that INVOKESUPER runs as an undefined opcode and
// BUILDSUPERHANDLER fails before any operand is read.
struct OperandWidths {
  std::array<uint8_t, 256> bytes{};

  constexpr OperandWidths() {
#define QV_VM_OPCODE_WIDTH(name, value, kind) bytes[value] = static_cast<uint8_t>(operandBytes(OperandKind::kind));
    QV_VM_OPCODES(QV_VM_OPCODE_WIDTH)
#undef QV_VM_OPCODE_WIDTH
    bytes[OPCODE_INVOKESUPER] = 0;
    bytes[OPCODE_BUILDSUPERHANDLER] = 0;
  }
};

constexpr OperandWidths kWidths;

inline uint32_t readU16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
inline int32_t readS16(const uint8_t* p) { return static_cast<int16_t>(readU16(p)); }
inline int32_t readS8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }

// The field the trace writes the instruction text in.
constexpr int kTraceTextWidth = 30;

}  // namespace

Interpreter::Interpreter(VirtualMachine& vm)
    : mVM(vm), mStack(vm.mStackOps.getOperandStack()), mCalls(vm.mCallStack) {}

int32_t Interpreter::executedOperandBytes(uint8_t opcode) { return kWidths.bytes[opcode]; }

int32_t Interpreter::run(int32_t count) {
  if (!mVM.mRunning) return EXIT_NOTRUNNING;
  if (!mVM.mCode) {
    // Nothing to execute: the run ends as if it had failed.
    ErrorLog::suspend(__FILE__, __LINE__, "!!vc");
    mVM.mRunning = false;
    mVM.mLastRunCount = 0;
    return EXIT_ABORT;
  }
  const VMTrace trace(&mVM);
  const bool budgeted = count > 0;
  int32_t budget = budgeted ? count : 0;
  int32_t state = EXIT_CONTINUE;
  try {
    state = loop(budget, budgeted);
  } catch (const VmException& error) {
    reportException(error);
    state = EXIT_ABORT;
  } catch (...) {
    // Anything else passes to the caller; the machine is idle afterwards.
    mVM.mRunning = false;
    throw;
  }
  if (state == EXIT_CONTINUE) state = EXIT_ABORT;  // ran past the end of the code
  mVM.mLastRunCount = budgeted ? count - budget : 0;
  mVM.mRunning = isResumableExit(state);
  return state;
}

void Interpreter::reportException(const VmException& error) {
  ErrorLog::printError("VirtualMachine::run: exception %s thrown; VM aborted\n", error.getMessage());
  VirtualMachine::ErrorCallback callback = VirtualMachine::getErrorCallback();
  if (callback != nullptr) callback(error.getMessage());
}

void Interpreter::abortCleanup() {
  ErrorLog::printError("EXIT_ABORT: Clearing operand stack and call stack...\n");
  mCalls.clear();
  mStack.clear();
}

int32_t Interpreter::loop(int32_t& budget, bool budgeted) {
  VirtualMachine& vm = mVM;
  OperandStack& stack = mStack;
  int32_t state = EXIT_CONTINUE;
  int32_t ticks = 0;
  // The code and the instruction pointer are read from the machine for
  // every instruction: calls, returns and native functions (which may run
  // this machine again) change them.
  while (state == EXIT_CONTINUE && static_cast<uint32_t>(vm.mIP) < static_cast<uint32_t>(vm.mCodeSize)) {
    const int32_t ip = vm.mIP;
    const uint8_t* const operand = vm.mCodeSpace + ip + 1;
    const uint8_t opcode = operand[-1];
    vm.mCode->countInstruction();
    const int32_t width = kWidths.bytes[opcode];
    QV_VM_CHECK(width < vm.mCodeSize - ip, "operand inside the code");
    if (vm.mRecord) traceInstruction(ip);
    vm.mIP = ip + 1 + width;

    switch (opcode) {
      case OPCODE_NOP:
      case OPCODE_TRY:
      case OPCODE_CATCH:
        break;

      // Arithmetic and conversions.
      case OPCODE_IADD: stack.IAdd(); break;
      case OPCODE_ISUB: stack.ISub(); break;
      case OPCODE_IMUL: stack.IMult(); break;
      case OPCODE_IDIV: stack.IDiv(); break;
      case OPCODE_IREM: stack.IRem(); break;
      case OPCODE_INEG: stack.INeg(); break;
      case OPCODE_FADD: stack.FAdd(); break;
      case OPCODE_FSUB: stack.FSub(); break;
      case OPCODE_FMUL: stack.FMult(); break;
      case OPCODE_FDIV: stack.FDiv(); break;
      case OPCODE_FNEG: stack.FNeg(); break;
      case OPCODE_ISHL: stack.IShl(); break;
      case OPCODE_ISHR: stack.IShr(); break;
      case OPCODE_IUSHR: stack.UIShr(); break;
      case OPCODE_IAND: stack.IAnd(); break;
      case OPCODE_IOR: stack.IOr(); break;
      case OPCODE_IXOR: stack.IXor(); break;
      case OPCODE_INOT: stack.INot(); break;
      case OPCODE_I2F: stack.I2F(); break;
      case OPCODE_F2I: stack.F2I(); break;

      // Constants.
      case OPCODE_LDICONST_0: stack.push(VmData(int32_t{0})); break;
      case OPCODE_LDOCONST_NULL: stack.push(VmData()); break;
      case OPCODE_LDICONST_M1: stack.push(VmData(int32_t{-1})); break;
      case OPCODE_LDICONST_1: stack.push(VmData(int32_t{1})); break;
      case OPCODE_LDFCONST_0: stack.push(VmData(0.0f)); break;
      case OPCODE_LDFCONST_M1: stack.push(VmData(-1.0f)); break;
      case OPCODE_LDFCONST_1: stack.push(VmData(1.0f)); break;
      case OPCODE_BIPUSH: stack.push(VmData(readS8(operand))); break;
      case OPCODE_B2IPUSH: stack.push(VmData(readS16(operand))); break;
      case OPCODE_B2CPUSH: pushClassRef(readU16(operand)); break;
      case OPCODE_LDIC1: loadIntConst(operand[0]); break;
      case OPCODE_LDIC2: loadIntConst(readU16(operand)); break;
      case OPCODE_LDFC1: loadFloatConst(operand[0]); break;
      case OPCODE_LDFC2: loadFloatConst(readU16(operand)); break;
      case OPCODE_LDSC1: loadStringConst(operand[0]); break;
      case OPCODE_LDSC2: loadStringConst(readU16(operand)); break;

      // Operand stack.
      case OPCODE_POP: stack.drop(); break;
      case OPCODE_DUP: stack.dup(); break;
      case OPCODE_SWAP: stack.swap(); break;
      case OPCODE_BUBBLE: stack.bubble(operand[0]); break;
      case OPCODE_SINK: stack.sink(operand[0]); break;
      case OPCODE_RDUP: stack.get(operand[0]); break;

      // Jumps.
      case OPCODE_IFEQ: if (static_cast<int32_t>(stack.pop()) == 0) jump(readS16(operand)); break;
      case OPCODE_IFNE: if (static_cast<int32_t>(stack.pop()) != 0) jump(readS16(operand)); break;
      case OPCODE_IFLT: if (static_cast<int32_t>(stack.pop()) < 0) jump(readS16(operand)); break;
      case OPCODE_IFLE: if (static_cast<int32_t>(stack.pop()) <= 0) jump(readS16(operand)); break;
      case OPCODE_IFGT: if (static_cast<int32_t>(stack.pop()) > 0) jump(readS16(operand)); break;
      case OPCODE_IFGE: if (static_cast<int32_t>(stack.pop()) >= 0) jump(readS16(operand)); break;
      case OPCODE_IFNULL: if (stack.pop().getType() == VMUNKNOWN) jump(readS16(operand)); break;
      case OPCODE_IFNONNULL: if (stack.pop().getType() != VMUNKNOWN) jump(readS16(operand)); break;
      case OPCODE_GOTO: jump(readS16(operand)); break;

      // Comparisons.
      case OPCODE_ICMP: stack.ICmp(); break;
      case OPCODE_OCMP: stack.OCmp(); break;
      case OPCODE_ISEQ: stack.IsEq(); break;
      case OPCODE_ISNE: stack.IsNe(); break;
      case OPCODE_ISLT: stack.IsLt(); break;
      case OPCODE_ISLE: stack.IsLe(); break;
      case OPCODE_ISGT: stack.IsGt(); break;
      case OPCODE_ISGE: stack.IsGe(); break;
      case OPCODE_FCMP: stack.FCmp(); break;
      case OPCODE_STRCMP: compareStrings(); break;
      case OPCODE_HCMP: compareHandlers(); break;

      // Objects and arrays.
      case OPCODE_NEWOBJ: newObject(); break;
      case OPCODE_GETCLASS: QV_THROW(VmInternalError, "0 == \"Don't use getclass!\"");
      case OPCODE_NEWARRAY:
      case OPCODE_NEWOARRAY: newArray(VMUNKNOWN); break;
      case OPCODE_NEWIARRAY: newArray(VMINT); break;
      case OPCODE_NEWFARRAY: newArray(VMFLOAT); break;
      case OPCODE_NEWSARRAY: newArray(VMSTRING); break;
      case OPCODE_ARRAYLENGTH: arrayLength(); break;
      case OPCODE_DOWNCAST: state = downcast(readU16(operand)); break;

      // Calls, frames and handlers.
      case OPCODE_INVOKE: state = invoke(readU16(operand)); break;
      case OPCODE_INVOKESTATIC: state = invokeStatic(readU16(operand)); break;
      case OPCODE_INVOKEINDIRECT: invokeIndirect(); break;
      case OPCODE_INVOKENATIVE: invokeNative(readU16(operand)); break;
      case OPCODE_INVOKEBUILTIN: VmBuiltins::callBuiltin(vm, static_cast<int32_t>(readU16(operand))); break;
      case OPCODE_RETURN: state = returnFromMethod(); break;
      case OPCODE_SETFRAME: setFrame(); break;
      case OPCODE_GETFRAME: getFrame(); break;
      case OPCODE_BUILDHANDLER: buildHandler(readU16(operand)); break;
      case OPCODE_BUILDSUPERHANDLER: QV_THROW(VmInternalError, "0 == \"not implemented yet!\"");

      // Fields and references.
      case OPCODE_LDRFIELD: loadFieldRef(readU16(operand)); break;
      case OPCODE_LDRENTRY: loadEntryRef(); break;
      case OPCODE_GETIFIELD:
      case OPCODE_GETOFIELD:
      case OPCODE_GETFFIELD:
      case OPCODE_GETSFIELD: getField(readU16(operand)); break;
      case OPCODE_SETIFIELD:
      case OPCODE_SETOFIELD:
      case OPCODE_SETFFIELD:
      case OPCODE_SETSFIELD: setField(readU16(operand)); break;
      case OPCODE_GETIREF:
      case OPCODE_GETOREF:
      case OPCODE_GETFREF:
      case OPCODE_GETSREF: getRef(); break;
      case OPCODE_SETIREF:
      case OPCODE_SETOREF:
      case OPCODE_SETFREF:
      case OPCODE_SETSREF: setRef(); break;

      // Strings.
      case OPCODE_NEWSTRING: newString(); break;
      case OPCODE_STRINGLENGTH: stringLength(); break;
      case OPCODE_GETCAPACITY: getCapacity(); break;
      case OPCODE_GETCHAR: getChar(); break;
      case OPCODE_SETCHAR: setChar(); break;
      case OPCODE_APPENDSTRING: appendString(); break;
      case OPCODE_SETCAPACITY: QV_THROW(VmInternalError, "0 == \"The SETCAPACITY opcode doesn't work!\"");
      case OPCODE_DUPSTRING: QV_THROW(VmInternalError, "0 == \"The DUPSTRING opcode is obsolete! Don't use it!\"");
      case OPCODE_GETSUBSTRING: QV_THROW(VmInternalError, "0 == \"Don't use getsubstring!\"");
      case OPCODE_COPYSUBSTRING: QV_THROW(VmInternalError, "0 == \"Don't use copysubstring!\"");

      // Run control.
      case OPCODE_THROW: state = EXIT_THROW; break;
      case OPCODE_EXIT: state = EXIT_NORMAL; break;
      case OPCODE_YIELD: state = EXIT_YIELD; break;
      case OPCODE_BREAKPOINT:
        vm.mIP = ip;  // the next run executes it again
        state = EXIT_BREAKPOINT;
        break;

      default:  // undefined values, INVOKESUPER among them
        ErrorLog::printError("VirtualMachine::run(): Invalid opcode %02x!  Memory problems?  Fix this!\n", opcode);
        break;
    }

    if (budgeted && --budget == 0 && state == EXIT_CONTINUE) state = EXIT_COUNTEXPIRED;
    if (state == EXIT_ABORT) abortCleanup();
    if (++ticks >= vm.mMaxTicks) state = EXIT_MAXTICKS;
  }
  return state;
}

void Interpreter::traceInstruction(int32_t ip) const {
  if (!ErrorLog::isEnabled('e')) return;
  if (mStack.isEmpty()) {
    ErrorLog::printString("    <Empty>");
  } else {
    for (const VmData* it = mStack.begin(); it != mStack.end(); ++it) ErrorLog::printString("    [" + it->toString() + "]");
  }
  std::ostringstream text;
  mVM.mCode->printInstruction(text, ip);
  std::vector<std::string> parts;
  splitPath(mVM.mCode->getName(), parts);
  std::ostringstream line;
  line << std::hex << std::setw(4) << std::setfill('0') << ip << std::dec << std::setfill(' ') << ": " << std::left
       << std::setw(kTraceTextWidth) << text.str() << "VMF:" << parts[2] << " vm:" << mVM.getName();
  ErrorLog::printString(line.str());
}

void Interpreter::jump(int32_t displacement) {
  // The end of the code is a target like any fall-through: the run then
  // ends as having run off its code.
  const int64_t target = static_cast<int64_t>(mVM.mIP) + displacement;
  QV_VM_CHECK(target >= 0 && target <= mVM.mCodeSize, "jump target inside the code");
  mVM.mIP = static_cast<int32_t>(target);
}

VmClass* Interpreter::classAtIndex(uint32_t index) const {
  const VmCode& code = *mVM.mCode;
  QV_VM_CHECK(index < static_cast<uint32_t>(code.getClassCount()), "class index inside the class table");
  return code.getClassAt(static_cast<int32_t>(index));
}

void Interpreter::loadIntConst(uint32_t index) {
  const std::vector<int32_t>& pool = mVM.mCode->getIntConsts();
  QV_VM_CHECK(index < pool.size(), "integer constant index inside the pool");
  mStack.push(VmData(pool[index]));
}

void Interpreter::loadFloatConst(uint32_t index) {
  const std::vector<float>& pool = mVM.mCode->getFloatConsts();
  QV_VM_CHECK(index < pool.size(), "float constant index inside the pool");
  mStack.push(VmData(pool[index]));
}

void Interpreter::loadStringConst(uint32_t index) {
  const std::vector<std::string>& pool = mVM.mCode->getStringConsts();
  QV_VM_CHECK(index < pool.size(), "string constant index inside the pool");
  mStack.push(VmData(mVM, pool[index]));
}

void Interpreter::pushClassRef(uint32_t index) {
  const VmClass* cl = classAtIndex(index);
  // A class reference must name a class: the run ends rather than pushing
  // a reference to nothing.
  QV_VM_CHECK(cl != nullptr, "cl");
  if (mVM.mRecord) ErrorLog::printError("    b2cpush %s\n", cl->getName().c_str());
  VmData ref(static_cast<int32_t>(cl->getID()));
  ref.makeClassRef(mVM);
  mStack.push(ref);
}

void Interpreter::compareStrings() {
  QV_VM_CHECK(mStack.depth() >= 2, "TheStack.getStack()->Size() >= 2");
  const VmData temp1 = mStack.pop();
  QV_VM_CHECK(temp1.isa(VMSTRING), "temp1.isa(VMSTRING)");
  const VmData temp2 = mStack.pop();
  QV_VM_CHECK(temp2.isa(VMSTRING), "temp2.isa(VMSTRING)");
  mStack.push(VmData(static_cast<int32_t>(std::strcmp(temp1.c_str(), temp2.c_str()))));
}

void Interpreter::compareHandlers() {
  QV_VM_CHECK(mStack.depth() >= 2, "TheStack.getStack()->Size() >= 2");
  const VmData h1 = mStack.pop();
  QV_VM_CHECK(h1.isa(VMHANDLER), "h1.isa(VMHANDLER)");
  QV_VM_CHECK(h1.findVM() != nullptr, "handler of a live machine");
  const VmData theObj1 = h1[0];
  QV_VM_CHECK(theObj1.isObject(), "theObj1.isObject()");
  const int32_t method1 = static_cast<int32_t>(h1[1]);
  const VmData h2 = mStack.pop();
  QV_VM_CHECK(h2.isa(VMHANDLER), "h2.isa(VMHANDLER)");
  QV_VM_CHECK(h2.findVM() != nullptr, "handler of a live machine");
  const VmData theObj2 = h2[0];
  QV_VM_CHECK(theObj2.isObject(), "theObj2.isObject()");
  const int32_t method2 = static_cast<int32_t>(h2[1]);
  mStack.push(VmData(int32_t{theObj1 == theObj2 && method1 == method2 ? 0 : 1}));
}
