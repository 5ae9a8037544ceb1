#ifndef QV_LANGUAGE_CODESTREAM_H
#define QV_LANGUAGE_CODESTREAM_H

#include "assets/OutVMF.h"
#include "assets/VmfRecords.h"
#include "language/ConstantPool.h"
#include "util/debugstream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class ClassSymbol;
class OpCode;

// The code of one compilation: its instructions in order, its constant
// pool, its two patch lists (0: operands holding a method ID, 1: a field
// ID) and the compiled-class file it is written to. Every appended
// instruction is also listed on the trace stream, which discards the text
// unless redirected. The stream owns the instructions appended to it.
class CodeStream : public VmfCode {
public:
  static constexpr int kPatchLists = 2;
  static constexpr int kMethodPatches = 0;
  static constexpr int kFieldPatches = 1;

  // The tree node class and the generating operation of the code being
  // appended, for the listing.
  using Emitter = std::pair<const char*, const char*>;

  CodeStream();
  ~CodeStream() override;
  CodeStream(const CodeStream&) = delete;
  CodeStream& operator=(const CodeStream&) = delete;

  // Takes the instruction and returns it.
  OpCode* append(std::unique_ptr<OpCode> instruction);
  // Sets the comment of the last instruction, or on an empty stream
  // appends a comment line with the text.
  void comment(const std::string& text);
  // Appends a comment line of its own with the text.
  void commentLine(const std::string& text);
  // Gives every instruction its byte offset in the code.
  void assignOffsets();
  // The listing line of every instruction in order.
  void print(std::ostream& out) const;

  void setTrace(std::ostream& out) { mTrace.setStream(&out); }
  void resetTrace() { mTrace.setStream(nullptr); }
  Emitter getCurrentEmitter() const { return mCurrentEmitter; }
  Emitter getLastEmitter() const { return mLastEmitter; }
  void setCurrentEmitter(Emitter emitter) { mCurrentEmitter = emitter; }
  void setCurrentEmitter(const char* nodeClass, const char* operation) { mCurrentEmitter = {nodeClass, operation}; }

  ConstantPool& getPool() { return mPool; }
  // Records a member-ID operand at the code offset of the class with the
  // given number.
  void addPatch(int list, uint32_t offset, int classNumber);
  const VmfPatchTable& patchList(int list) const { return mPatchLists.at(list); }
  const std::vector<std::unique_ptr<OpCode>>& instructions() const { return mInstructions; }

  size_t instructionCount() const override { return mInstructions.size(); }
  bool writeInstruction(size_t index, ChuffOStream& out) const override;

  // Writes the compiled-class file: the header line, the search path, the
  // constants, the classes in the given order with their members, the code
  // and the patch lists. False, with an error logged, when the file could
  // not be written whole.
  bool writeVMF(std::ostream& out, const std::vector<ClassSymbol*>& classes);
  // The same with the classes of a compilation: the main class and every
  // class it depends on, then every other class of the parser's class
  // table, each once and after the classes it depends on.
  bool writeVMF(std::ostream& out, ClassSymbol& mainClass);
  // The same into a file by path. The bytes go to a temporary file beside
  // it that replaces the file only when the whole class file was written,
  // so a failure leaves whatever was there untouched.
  bool writeVMFFile(const std::string& path, ClassSymbol& mainClass);
  bool writeVMFFile(const std::string& path, const std::vector<ClassSymbol*>& classes);
  // Why the last class file failed: the system's error number of the call
  // that refused it, taken at that call; 0 when no system call failed.
  int writeError() const { return mWriteError; }
  // The last class file failed because a value did not fit its field.
  bool valueTooLarge() const { return mValueTooLarge; }

private:
  using ClassWriter = std::function<bool(OutVMF&)>;
  void forgetWriteFailure();
  bool writeChunks(const ClassWriter& writeClasses);
  bool writeFile(const ClassWriter& writeClasses);
  bool writeFileAt(const std::string& path, const ClassWriter& writeClasses);

  std::vector<std::unique_ptr<OpCode>> mInstructions;
  Emitter mCurrentEmitter{nullptr, nullptr};
  Emitter mLastEmitter{nullptr, nullptr};
  ConstantPool mPool;
  std::vector<VmfPatchTable> mPatchLists;
  debugstream mTrace;
  std::unique_ptr<OutVMF> mOutput;
  int mWriteError = 0;
  bool mValueTooLarge = false;
};

// Resets what the code generator keeps from one compilation to the next.
void resetCodeGeneratorState();

#endif
