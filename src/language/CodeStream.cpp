/*
 * Collects the instructions of a compilation and writes them, with constants, classes and patch
 * lists, as one class file. The public write methods differ only in their target and in how the
 * classes are chosen; they meet in writeFile, which runs writeChunks and turns its exceptions into
 * a false result. Inside writeChunks each step feeds the next: pool indices settle the instruction
 * sizes, and the sizes settle the offsets.
 */
#include "language/CodeStream.h"

#include "assets/ChuffError.h"
#include "assets/VmfCodeWriters.h"
#include "assets/VmfConstantWriters.h"
#include "language/ClassSymbol.h"
#include "language/ICEParser.h"
#include "language/InstructionPrototypes.h"
#include "language/OpCode.h"
#include "language/Operand.h"
#include "util/ErrorLog.h"

#include <cstdio>
#include <cstring>
#include <fstream>

CodeStream::CodeStream() : mPatchLists(kPatchLists), mOutput(std::make_unique<OutVMF>()) {
  // Each list carries its own position as its type, 0 for method IDs and 1 for field IDs.
  for (int list = 0; list < kPatchLists; ++list) mPatchLists[list].mType = static_cast<uint16_t>(list);
}

CodeStream::~CodeStream() = default;

// A null instruction is neither traced nor stored. The returned pointer stays valid while the
// vector grows, because growth moves the owning pointers and not the instructions.
OpCode* CodeStream::append(std::unique_ptr<OpCode> instruction) {
  if (!instruction) return nullptr;
  std::ostream& trace = mTrace.getStream();
  trace << "emitting ";
  instruction->print(trace);
  if (mCurrentEmitter != mLastEmitter) mLastEmitter = mCurrentEmitter;
  mInstructions.push_back(std::move(instruction));
  return mInstructions.back().get();
}

void CodeStream::comment(const std::string& text) {
  if (!mInstructions.empty()) {
    mInstructions.back()->setComment(text);
    return;
  }
  commentLine(text);
}

void CodeStream::commentLine(const std::string& text) {
  OperandConst<std::string> line(text);
  append(OPCODE_COMMENT->make(&line, nullptr));
}

// An offset is the sum of the sizes before it: sizes 1, 3 and 2 give offsets 0, 1 and 4. Run it
// again after anything that changes a size.
void CodeStream::assignOffsets() {
  uint32_t offset = 0;
  for (const auto& instruction : mInstructions) {
    instruction->setOffset(static_cast<int32_t>(offset));
    offset += instruction->size();
  }
}

void CodeStream::print(std::ostream& out) const {
  for (const auto& instruction : mInstructions) instruction->print(out);
}

void CodeStream::addPatch(int list, uint32_t offset, int classNumber) {
  // The number is stored in 16 bits, so 65535 passes while 65536 and -1 throw. During a write,
  // writeFile catches this and sets mValueTooLarge.
  if (classNumber < 0 || classNumber > UINT16_MAX) throw ChuffOError();
  mPatchLists.at(list).mEntries.push_back({offset, static_cast<uint16_t>(classNumber)});
}

bool CodeStream::writeInstruction(size_t index, ChuffOStream& out) const { return mInstructions.at(index)->VMF(out); }

void resetCodeGeneratorState() {}

bool CodeStream::writeChunks(const ClassWriter& writeClasses) {
  OutVMF& file = *mOutput;
  if (!file.writeHeaderLine()) return false;
  PathWriter path(file, ICEParser::getInstance()->getSearchPath());
  if (!path.write()) return false;

  // The pool is numbered before the offsets, so every load's size is final.
  std::vector<ConstantPool::Entry*> sorted;
  if (!mPool.assignIndices(sorted)) return false;
  // A constant chunk that fails leaves out the rest of the constants only.
  ConstantChunkSet constants(file);
  for (const ConstantPool::Entry* entry : sorted) entry->mConstant->addToChunks(constants, entry->mIndex);
  constants.write();

  assignOffsets();
  if (!writeClasses(file)) return false;
  BytecodeStream code(file, *this);
  if (!code.write()) return false;
  // The lists are rebuilt from the instructions for each file. Without the clearing, a second
  // write of the same stream would list its patches twice.
  for (VmfPatchTable& list : mPatchLists) list.mEntries.clear();
  for (const auto& instruction : mInstructions) instruction->addPatches(*this);
  for (const VmfPatchTable& list : mPatchLists) {
    PatchTableWriter patches(file, list);
    if (!patches.write()) return false;
  }
  return true;
}

namespace {

// The returned function refers to the caller's vector and must not outlive it; both callers run it
// before they return.
std::function<bool(OutVMF&)> writeListedClasses(const std::vector<ClassSymbol*>& classes) {
  return [&classes](OutVMF& file) {
    for (ClassSymbol* symbol : classes) {
      if (!symbol->writeClass(file)) return false;
    }
    return true;
  };
}

bool writeCompiledClasses(OutVMF& file, ClassSymbol& mainClass) {
  if (!mainClass.writeClasses(file)) return false;
  for (ClassSymbol* symbol : ICEParser::getInstance()->getClassTable()) {
    // Writing one class can also write those it depends on, so the flag is tested afresh at each
    // step to keep a class from going out twice.
    if (!symbol->isWritten() && !symbol->writeClasses(file)) return false;
  }
  return true;
}

}  // namespace

void CodeStream::forgetWriteFailure() {
  mWriteError = 0;
  mValueTooLarge = false;
}

bool CodeStream::writeVMF(std::ostream& out, ClassSymbol& mainClass) {
  forgetWriteFailure();
  if (!mOutput->attachStream(out)) return false;
  return writeFile([&mainClass](OutVMF& file) { return writeCompiledClasses(file, mainClass); });
}

bool CodeStream::writeVMF(std::ostream& out, const std::vector<ClassSymbol*>& classes) {
  forgetWriteFailure();
  if (!mOutput->attachStream(out)) return false;
  return writeFile(writeListedClasses(classes));
}

bool CodeStream::writeVMFFile(const std::string& path, ClassSymbol& mainClass) {
  return writeFileAt(path, [&mainClass](OutVMF& file) { return writeCompiledClasses(file, mainClass); });
}

bool CodeStream::writeVMFFile(const std::string& path, const std::vector<ClassSymbol*>& classes) {
  return writeFileAt(path, writeListedClasses(classes));
}

bool CodeStream::writeFileAt(const std::string& path, const ClassWriter& writeClasses) {
  forgetWriteFailure();
  if (!mOutput->createFile(path)) {
    mWriteError = mOutput->systemError();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printError("CodeStream::writeVMF(): can't create %s: %s\n", path.c_str(), std::strerror(mWriteError));
    }
    return false;
  }
  return writeFile(writeClasses);
}

// Either exception leaves whole false, just as a failed chunk does, and the file is closed on all
// of these paths. Success needs both complete contents and a good close.
bool CodeStream::writeFile(const ClassWriter& writeClasses) {
  OutVMF& file = *mOutput;
  bool whole = false;
  try {
    file.defineChunkHeader();
    whole = writeChunks(writeClasses);
  } catch (const ChuffOError&) {
    mValueTooLarge = true;
    if (ErrorLog::isEnabled('e')) ErrorLog::printError("CodeStream::writeVMF(): a value does not fit its field\n");
  } catch (const ChuffHeaderError&) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printError("CodeStream::writeVMF(): the chunk header is misdefined\n");
  }
  // Has to come before close, which must know that the contents are incomplete so that a partial
  // file does not replace the one at the path.
  if (!whole) file.setFailed(true);
  const bool closed = file.close();
  // Read after close, so that an error raised by the closing itself is included.
  mWriteError = file.systemError();
  return closed && whole;
}

