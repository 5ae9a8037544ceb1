#ifndef QV_LANGUAGE_CODESTREAM_H
#define QV_LANGUAGE_CODESTREAM_H

#include "assets/OutVMF.h"
#include "assets/VmfRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ClassSymbol;
class OpCode;

// The code of one compilation: its instructions in order, its constants,
// its two patch lists (0: operands holding a method ID, 1: a field ID) and
// the compiled-class file it is written to.
class CodeStream : public VmfCode {
public:
  static constexpr int kPatchLists = 2;

  CodeStream();
  ~CodeStream() override;
  CodeStream(const CodeStream&) = delete;
  CodeStream& operator=(const CodeStream&) = delete;

  // Takes the instruction and returns it.
  OpCode* append(std::unique_ptr<OpCode> instruction);
  // Gives every instruction its byte offset in the code.
  void assignOffsets();

  void addIntegerConstant(uint16_t id, int32_t value);
  void addFloatConstant(uint16_t id, float value);
  void addStringConstant(uint16_t id, const std::string& text);
  VmfPatchTable& patchList(int list) { return mPatchLists.at(list); }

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

private:
  struct IntegerConstant {
    uint16_t mID;
    int32_t mValue;
  };
  struct FloatConstant {
    uint16_t mID;
    float mValue;
  };
  struct StringConstant {
    uint16_t mID;
    std::string mText;
  };

  using ClassWriter = std::function<bool(OutVMF&)>;
  bool writeChunks(const ClassWriter& writeClasses);
  bool writeFile(const ClassWriter& writeClasses);

  std::unique_ptr<OutVMF> mOutput;
  std::vector<std::unique_ptr<OpCode>> mInstructions;
  std::vector<IntegerConstant> mIntegers;
  std::vector<FloatConstant> mFloats;
  std::vector<StringConstant> mStrings;
  std::vector<VmfPatchTable> mPatchLists;
};

// Resets what the code generator keeps from one compilation to the next.
void resetCodeGeneratorState();

#endif
