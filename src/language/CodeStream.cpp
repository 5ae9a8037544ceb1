#include "language/CodeStream.h"

#include "assets/ChuffError.h"
#include "assets/VmfCodeWriters.h"
#include "assets/VmfConstantWriters.h"
#include "language/ClassSymbol.h"
#include "language/ICEParser.h"
#include "language/OpCode.h"
#include "util/ErrorLog.h"

CodeStream::CodeStream() : mOutput(std::make_unique<OutVMF>()), mPatchLists(kPatchLists) {
  for (int list = 0; list < kPatchLists; ++list) mPatchLists[list].mType = static_cast<uint16_t>(list);
}

CodeStream::~CodeStream() = default;

OpCode* CodeStream::append(std::unique_ptr<OpCode> instruction) {
  mInstructions.push_back(std::move(instruction));
  return mInstructions.back().get();
}

void CodeStream::assignOffsets() {
  uint32_t offset = 0;
  for (const auto& instruction : mInstructions) {
    instruction->setOffset(offset);
    offset += instruction->size();
  }
}

void CodeStream::addIntegerConstant(uint16_t id, int32_t value) { mIntegers.push_back({id, value}); }
void CodeStream::addFloatConstant(uint16_t id, float value) { mFloats.push_back({id, value}); }
void CodeStream::addStringConstant(uint16_t id, const std::string& text) { mStrings.push_back({id, text}); }

bool CodeStream::writeInstruction(size_t index, ChuffOStream& out) const { return mInstructions.at(index)->VMF(out); }

void resetCodeGeneratorState() {}

bool CodeStream::writeChunks(const ClassWriter& writeClasses) {
  OutVMF& file = *mOutput;
  if (!file.writeHeaderLine()) return false;
  PathWriter path(file, ICEParser::getInstance()->getSearchPath());
  if (!path.write()) return false;

  // A constant chunk that fails leaves out the rest of the constants only.
  ConstantChunkSet constants(file);
  for (const IntegerConstant& c : mIntegers) constants.addInteger(c.mID, c.mValue);
  for (const FloatConstant& c : mFloats) constants.addFloat(c.mID, c.mValue);
  for (const StringConstant& c : mStrings) constants.addString(c.mID, c.mText);
  constants.write();

  assignOffsets();
  if (!writeClasses(file)) return false;
  BytecodeStream code(file, *this);
  if (!code.write()) return false;
  for (const VmfPatchTable& list : mPatchLists) {
    PatchTableWriter patches(file, list);
    if (!patches.write()) return false;
  }
  return true;
}

bool CodeStream::writeVMF(std::ostream& out, const std::vector<ClassSymbol*>& classes) {
  if (!mOutput->attachStream(out)) return false;
  return writeFile([&classes](OutVMF& file) {
    for (ClassSymbol* symbol : classes) {
      if (!symbol->writeClass(file)) return false;
    }
    return true;
  });
}

namespace {

bool writeCompiledClasses(OutVMF& file, ClassSymbol& mainClass) {
  if (!mainClass.writeClasses(file)) return false;
  for (ClassSymbol* symbol : ICEParser::getInstance()->getClassTable()) {
    if (!symbol->isWritten() && !symbol->writeClasses(file)) return false;
  }
  return true;
}

}  // namespace

bool CodeStream::writeVMF(std::ostream& out, ClassSymbol& mainClass) {
  if (!mOutput->attachStream(out)) return false;
  return writeFile([&mainClass](OutVMF& file) { return writeCompiledClasses(file, mainClass); });
}

bool CodeStream::writeVMFFile(const std::string& path, ClassSymbol& mainClass) {
  if (!mOutput->createFile(path)) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printError("CodeStream::writeVMF(): can't create %s\n", path.c_str());
    return false;
  }
  return writeFile([&mainClass](OutVMF& file) { return writeCompiledClasses(file, mainClass); });
}

bool CodeStream::writeFile(const ClassWriter& writeClasses) {
  OutVMF& file = *mOutput;
  bool whole = false;
  try {
    file.defineChunkHeader();
    whole = writeChunks(writeClasses);
  } catch (const ChuffOError&) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printError("CodeStream::writeVMF(): a value does not fit its field\n");
  } catch (const ChuffHeaderError&) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printError("CodeStream::writeVMF(): the chunk header is misdefined\n");
  }
  if (!whole) file.setFailed(true);
  return file.close() && whole;
}
