#ifndef QV_VM_INTERPRETER_H
#define QV_VM_INTERPRETER_H

#include "vm/CodeStep.h"
#include "vm/InstructionForm.h"
#include "vm/VmClassID.h"
#include "vm/VmType.h"

#include <cstdint>
#include <vector>

class CallStack;
class OperandStack;
class VirtualMachine;
class VmClass;
class VmCode;
class VmData;
class VmException;

// The byte-code interpreter of one machine: the loop of a run and the
// execution of every opcode. VirtualMachine::run is its only entry.
//
// Byte code is untrusted. Before an instruction executes, the loop checks
// that all its operand bytes lie inside the code; jump targets, constant
// and class indexes, method, field and native numbers, array and string
// positions and frame accesses are checked where they are used. A failed
// check raises VmInternalError, which ends the run with EXIT_ABORT like any
// machine exception: logged, handed to the error callback, stacks left as
// they were. No byte code reads or writes outside its code, its stacks or
// its heap.
//
// One dispatch per instruction: each opcode's code ends in its own jump
// to the code the code's plan names for the next offset: the opcode there
// or the group of instructions the compiler always emits together that
// starts there, with the offset after it; no allocation and no
// lookup by name on the way, except by the opcodes that create values,
// while tracing, and when a code first runs (its plan is made).
class Interpreter {
public:
  explicit Interpreter(VirtualMachine& vm);

  // Runs from the machine's instruction pointer; count is an instruction
  // budget (0 or less for none). Returns the exit state.
  int32_t run(int32_t count);

  // Operand bytes the loop reads after the opcode byte.
  static int32_t executedOperandBytes(uint8_t opcode);

private:
  // The state of one run of the loop (InterpreterLoopState.h).
  struct LoopState;
  // A group of instructions run by their own actions (InterpreterCompose.h).
  struct Composer;

  int32_t loop(int32_t& budget, bool budgeted);
  // The plan the loop runs the bytes by: the code's own, made when it
  // first runs them.
  const CodeStep* planOf(VmCode* code, const uint8_t* codeSpace, int32_t codeSize, const void* const* handlers);
  void traceInstruction(int32_t ip) const;
  void abortCleanup();
  void reportException(const VmException& error);

  // Fused steps: instructions the compiler always emits together, run as
  // one step when neither the budget, the tick limit, tracing nor heap
  // logging could act between them. Each counts every instruction it
  // stands for; each answers false, having changed nothing, when the
  // instructions must run one by one (an unusual operand, anything that
  // would report or raise an error).
  // A field of the top frame's object (a local); null where the slow path
  // would report. Elsewhere: where the frame's block is not known. The
  // helpers of the loop's steps are given the machine the loop holds
  // (this interpreter's), which it keeps at hand.
  VmData* frameLocal(const VirtualMachine& vm, uint32_t fieldID) const;
  VmData* frameLocalElsewhere(uint32_t fieldID) const;
  // A local that is not one of the top frame's known fields.
  VmData* localOutside(uint32_t fieldID) const;
  // The top frame's fields found once for several locals: with a known
  // block its first item and count (0 without one, or without a frame);
  // elsewhere each local is found the long way. localIn answers as
  // frameLocal does.
  struct TopFields {
    VmData* base;
    uint32_t count;
  };
  TopFields topFields(const VirtualMachine& vm) const;
  VmData* localIn(const TopFields& fields, uint32_t fieldID) const;
  // GETFRAME then a field instruction of the frame object.
  bool getFrameField(VirtualMachine& vm, uint32_t fieldID);
  // quiet, where given, is set when the store released nothing (a value
  // without a count over another), so that no code ran.
  bool setFrameField(VirtualMachine& vm, uint32_t fieldID, bool* quiet = nullptr);
  // GETFRAME, a field instruction of an integer local, then a constant
  // taken at once by an integer operation: the result pushed.
  bool localConstant(VirtualMachine& vm, uint32_t fieldID, uint8_t opcode, int32_t constant);
  // The same result without the push, where the caller has found room
  // for the local and the constant on the stack: false where the
  // instructions must run one by one (result may then hold anything
  // without a count).
  bool localWithConstant(VirtualMachine& vm, uint32_t fieldID, uint8_t opcode, int32_t constant, VmData& result);
  // Two such reads, the second local (an integer) at once taken by the
  // operation with the constant: both pushed.
  bool localsConstant(VirtualMachine& vm, uint32_t firstID, uint32_t secondID, uint8_t opcode, int32_t constant);
  // The same where the result is at once added to (sign 1) or taken from
  // (sign -1) the first local, also an integer, and the sum stored in a
  // local holding no count: "s = s + i mod 7".
  bool updateLocal(VirtualMachine& vm, uint32_t firstID, uint32_t secondID, uint8_t opcode, int32_t constant, int32_t sign,
                   uint32_t targetID);
  // updateLocal of irem by a divisor other than 0 and -1 and a sum.
  bool addRemainderToLocal(VirtualMachine& vm, uint32_t firstID, uint32_t secondID, int32_t divisor, uint32_t targetID);
  // The same with icmp: the difference, which the jump after it takes.
  bool localDifference(const VirtualMachine& vm, uint32_t fieldID, int32_t constant, int32_t& difference) const;
  // "iadd" (sign 1) or "isub" (sign -1) of the two integers on top, then
  // "getframe, set?field" of a local holding no count of a block.
  bool storeSum(VirtualMachine& vm, uint32_t fieldID, int32_t sign);
  // A float operation whose result is stored in a local at once ("fadd,
  // getframe, setffield"): both operands floats, the local holding no
  // count, and for a division a divisor not 0 (it reports). False, having
  // changed nothing, where they must run one by one.
  template <typename Operation>
  bool storeFloat(VirtualMachine& vm, uint32_t fieldID, Operation operation);
  // "getframe, get?field" of two float locals, then the float operation
  // on them: its result pushed, where the stack has room for both reads
  // and a division's divisor is not 0. False, having changed nothing,
  // anywhere else.
  template <typename Operation>
  bool pushFloatOfLocals(VirtualMachine& vm, uint32_t first, uint32_t second, Operation operation);
  // Two GETFRAME, GET?FIELD pairs of the frame object's fields holding no
  // count of a block; false, having changed nothing, for anything else.
  bool getFrameNumbers(VirtualMachine& vm, uint32_t first, uint32_t second);
  // "getframe, get?field from, getframe, set?field to" where neither field
  // holds a count of a block: the first's value copied into the second.
  bool copyFrameNumber(VirtualMachine& vm, uint32_t from, uint32_t to);
  // GETFRAME, GETOFIELD of a local holding an object, then a field
  // instruction of that object.
  VmData* memberFields(VirtualMachine& vm, uint32_t localID, int32_t& length) const;
  bool getMemberField(VirtualMachine& vm, uint32_t localID, uint32_t fieldID);
  bool setMemberField(VirtualMachine& vm, uint32_t localID, uint32_t fieldID);
  // The block of the object on top of the stack (or below the top, at
  // depth 1), where it is one of this machine's that something else holds
  // too (so that taking it off frees nothing), and its count; null where
  // the field instructions must run as they stand.
  VmData* sharedObjectFields(VirtualMachine& vm, const VmData& object, uint32_t fieldID, int32_t*& count) const;
  // GET?FIELD of such an object: the field's value replaces it, its count
  // given back in place; false, having changed nothing, anywhere else.
  bool getSharedField(VirtualMachine& vm, uint32_t fieldID);
  // SET?FIELD of such an object over a field that holds no count: the
  // value below it stored, both taken off. False, having changed nothing,
  // anywhere else.
  bool setSharedField(VirtualMachine& vm, uint32_t fieldID);
  // The integer field of an object of this machine in a local, added to
  // (sign 1) or less (sign -1) an integer local, the result stored back:
  // what the nine instructions of "member = member + local" do.
  bool updateMember(VirtualMachine& vm, uint32_t localID, uint32_t fieldID, uint32_t termID, int32_t sign);
  // The integer variable of a FOR loop, reached by the reference below the
  // limit and the step on the stack; null where its test and step must run
  // one by one, and where the stack has no room for the values its test
  // pushes (two, or three where it reads the step's sign). top: the
  // stack's top, where the limit and the step lie.
  VmData* forVariable(const VirtualMachine& vm, const VmData*& top, int32_t pushed = codeplan::kForTest.peak()) const;
  // The element "ldrentry" designates: of the array on top of the stack
  // (one of this machine's, not held by the stack alone, so that taking
  // it off frees nothing) at the index below it, with the array's count;
  // null where LDRENTRY must run as it stands (it reports, or it frees
  // the array).
  VmData* arrayEntry(VirtualMachine& vm, int32_t*& arrayCount) const;
  // "ldrentry, get?ref": the element replaces the index, the array goes;
  // "ldrentry, set?ref": the value below the index stored in it, all
  // three gone (the element's old value released as the store releases
  // it). False, having changed nothing, where they must run one by one.
  bool getEntry(VirtualMachine& vm);
  bool setEntry(VirtualMachine& vm);
  // LDRFIELD of such an object: the field's pool index replaces it;
  // false, having changed nothing, anywhere else.
  bool fieldRefInPlace(VirtualMachine& vm, uint32_t fieldID);
  // GETFRAME where the stack has room: the frame's object pushed, its count
  // taken in place; false, having changed nothing, without a frame.
  bool pushFrameObject(VirtualMachine& vm);
  // The item a pool index of this machine designates, where GET?REF and
  // SET?REF could neither report nor need the heap's own access (an item
  // of a string's bytes); null anywhere else, and while the heap logs.
  VmData* ownPoolItem(VirtualMachine& vm, const VmData& poolIndex) const;
  // GET?REF: the item's value replaces the index, its count taken in
  // place; SET?REF over an item that holds no count: the value below the
  // index stored, both taken off. False, having changed nothing, anywhere
  // else.
  bool getRefInPlace(VirtualMachine& vm);
  bool setRefInPlace(VirtualMachine& vm);
  // OCMP of two values whose release frees nothing (null, or a block of
  // this machine that keeps another count): the result replaces them;
  // false, having changed nothing, where the instruction must run as it
  // stands.
  bool compareObjectsInPlace(VirtualMachine& vm);
  // The class NEWOBJ would allocate an object of after "b2cpush index",
  // and the class ID it would ask for; null whenever either would fail.
  const VmClass* frameClassOf(const VirtualMachine& vm, uint32_t index, VmClassID& classID) const;
  // "newobj, setframe" of a frame object (the frame holding none before)
  // in the block of the frame released last, as makeObject would make it
  // there; false, having changed nothing, where makeObject must make it.
  bool newFrameInParkedBlock(VirtualMachine& vm, const VmClass& cls, VmClassID classID);
  // "newstring, swap, appendstring, swap, appendstring": the string
  // concatenation, with the two strings and the capacity on the stack; the
  // length of the string on top of them, where already known (else -1).
  bool concatenate(int32_t secondKnown = -1);
  // "swap, rdup 1, stringlength, iadd" before a concatenation, as "a & b"
  // compiles, over a string, an integer and a string: done, and the top
  // string's length; -1, having changed nothing, where they must run one
  // by one.
  int32_t lengthBeforeConcatenation();
  // APPENDSTRING and STRINGLENGTH on live strings.
  bool appendInPlace();
  bool lengthInPlace();
  // The heap item a pool index designates, or the first item and length of
  // the block a value holds; null where the slow path would report.
  VmData* poolItemOf(const VirtualMachine& vm, const VmData& poolIndex) const;
  VmData* blockOf(const VmData& value, int32_t& length) const;
  void copyInto(VirtualMachine& vm, VmData& slot, const VmData& value);
  // The eight bytes of a value, as they are: no count changes.
  static void copyBits(VmData& slot, const VmData& value);
  // A value that holds no count of a heap block.
  static bool isPlain(const VmData& value);
  void storeTaken(VmData& item, VmData& taken);
  // The top of the stack moved into an item as it is (its count, if any,
  // goes with it) and popped.
  void moveTopInto(VmData& item);

  // Constants, stack, comparisons and jumps.
  // Moves the instruction pointer; the new one. A target outside the code
  // raises VmInternalError (jumpOutside).
  int32_t jump(int32_t displacement);
  [[noreturn]] void jumpOutside() const;
  // The class of an entry of the current code's class table, or null when
  // the entry names no class (a gap between class numbers); a number
  // outside the table raises VmInternalError.
  VmClass* classAtIndex(uint32_t index) const;
  void loadIntConst(uint32_t index);
  void loadFloatConst(uint32_t index);
  void loadStringConst(uint32_t index);
  void pushClassRef(uint32_t index);
  void compareStrings();
  // Built-in partNumber (left, right, mid) and at once built-in
  // readerNumber (asc, len) on its result, as the two would leave the
  // machine, where the part's string needs no block of its own (see
  // VmHeap::stringMadeAndReleased); false, nothing done, anywhere else.
  bool readPartAtOnce(int32_t partNumber, int32_t readerNumber);
  void compareHandlers();

  // Calls, returns, frames and handlers.
  void pushFrame(int32_t returnIP);
  void enter(const VmClass& cls, uint32_t methodID);
  int32_t invoke(uint32_t methodID);
  int32_t invokeStatic(uint32_t methodID);
  void invokeIndirect();
  void invokeNative(uint32_t number);
  int32_t returnFromMethod();
  // Whether the machine runs its code object's own bytes (setting its code
  // again would change nothing).
  bool runsOwnBytes(const VirtualMachine& vm) const;
  // The trace line of a return to the frame below.
  void reportReturn() const;
  // INVOKE of a method of the code that runs, where it needs no report,
  // leaves the machine's code as it is and runs nothing: the frame pushed
  // and the method's offset; -1, having changed nothing, anywhere else.
  // site: the INVOKE's number among the code's call sites, or -1: what it
  // found is kept there for the next time.
  int32_t invokeWithinCode(VirtualMachine& vm, uint32_t methodID, int32_t site);
  // RETURN to a caller in the code that runs, from a frame whose object's
  // block is known, without a trace: as returnFromMethod; true when that
  // ran no code (the frame's release ran no destroy method), which leaves
  // the machine's code as it was.
  bool returnWithinCode();
  // After invokeWithinCode to the entry: the method's first instructions,
  // "b2cpush class, newobj, setframe" and the "getframe, set?field" pairs
  // that store its object and arguments, run at once where nothing could
  // act between them and at most room instructions (the INVOKE's with
  // them) are left in the countdown. The instructions run beyond the
  // INVOKE, the machine's pointer after them; 0, having changed nothing,
  // where the entry must run as it stands.
  // The entry's plan step is the new frame's, with the pairs after it.
  // site: the INVOKE's call site (as for invokeWithinCode), which keeps the
  // frame's class; plan: the code's own plan, which the site notes a base
  // case from.
  int32_t enterFrame(VirtualMachine& vm, const CodeStep* plan, int32_t entry, int32_t pairs, int32_t room,
                     int32_t site);
  // INVOKE and its method's first steps as enterFrame ran them last at
  // this call site (which it noted), where the receiver's class, the
  // classes and the heap's parked block let them run the same way again:
  // the instructions run beyond the INVOKE, the machine's pointer after
  // them; 0, having changed nothing, anywhere else. code: the machine's
  // code, as the loop holds it. receiver: the object called where a step
  // reads it from a local instead of pushing it (null: it is on top of
  // the stack, above the arguments); argument: with a receiver, the value
  // below it where the step made it without pushing it (a number), else
  // null. Where the call takes the site's base case with an argument made
  // in the slot above the top, nothing is made: the argument is pushed as
  // the result, the machine's pointer left where the call returns to, and
  // the instructions run beyond the INVOKE, to the method's RETURN, are
  // returned negated (only with withBaseCase: other call steps leave the
  // test out of their code).
  template <bool withBaseCase>
  int32_t callQuickly(VirtualMachine& vm, VmCode& code, int32_t site, int32_t room, const VmData* receiver,
                      const VmData* argument);
  // The same where nothing but the frame's object and its counts go (no
  // trace, no heap logging, no destroy method, nothing else holding the
  // object); false, having changed nothing the slower return would not,
  // anywhere else.
  bool returnQuietly(VirtualMachine& vm);
  void setFrame();
  // SETFRAME's work on the value taken off: it moves into the top frame.
  void setFrameObject(VmData& value);
  // The same for a new object of this machine whose block is known.
  // quiet: its class has no destroy method.
  void setFrameObject(VmData& value, int32_t offset, int32_t length, bool quiet);
  void getFrame();
  void buildHandler(uint32_t methodID);

  // Objects, arrays, strings, fields and references.
  void newObject();
  int32_t downcast(uint32_t index);
  void newArray(VmType elementType);
  void arrayLength();
  void loadEntryRef();
  void loadFieldRef(uint32_t fieldID);
  void getField(uint32_t fieldID);
  void setField(uint32_t fieldID);
  void getRef();
  void setRef();
  void newString();
  void stringLength();
  void getCapacity();
  void getChar();
  void setChar();
  void appendString();

  VirtualMachine& mVM;
  OperandStack& mStack;
  CallStack& mCalls;
  // The log's table of enabled letters: its trace of new objects ('N') is
  // looked at on every call.
  const bool* const mLogLetters;
  // The plan of bytes that are not the machine's code object's.
  std::vector<CodeStep> mLoosePlan;
};

#endif
