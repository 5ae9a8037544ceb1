#ifndef QV_VM_VMCODE_H
#define QV_VM_VMCODE_H

#include "util/NameTable.h"
#include "vm/VmClass.h"
#include "vm/VmClassID.h"
#include "vm/VmCodeBase.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

// Everything loaded from one .vmf file: the classes it defines, the table of
// every class it refers to, the byte code of all their methods and the
// integer, float and string constants the byte code uses. This is the part
// the interpreter and the listing rely on; the loader fills it.
class VmCode : public VmCodeBase {
public:
  explicit VmCode(const std::string& name = std::string()) : mName(name) {}
  ~VmCode() override;

  // The path of the file it was loaded from.
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  // Classes. The class table maps a file-local class number to (name,
  // class ID); number 0 is the placeholder class.
  // Copies the class into the class list (the copy takes its own class ID)
  // and appends (name, the copy's ID) to the class table.
  VmClass& addClass(const std::string& name, const VmClass& cls);
  NameTable<VmClassID>& getClassTable() { return mClassTable; }
  const NameTable<VmClassID>& getClassTable() const { return mClassTable; }
  int32_t getClassCount() const { return mClassTable.count(); }
  // The class of a table entry, or null when its ID names no class; a
  // number outside the table throws nametableIndexRange.
  VmClass* getClassAt(int32_t number) const;
  const std::list<VmClass>& getClasses() const { return mClasses; }

  // Constants by constant ID; an ID outside its pool throws
  // std::out_of_range.
  int32_t getIntConst(int32_t id) const { return mIntConsts.at(static_cast<size_t>(id)); }
  float getFloatConst(int32_t id) const { return mFloatConsts.at(static_cast<size_t>(id)); }
  std::string getStringConst(int32_t id) const { return mStringConsts.at(static_cast<size_t>(id)); }
  std::vector<int32_t>& getIntConsts() { return mIntConsts; }
  std::vector<float>& getFloatConsts() { return mFloatConsts; }
  std::vector<std::string>& getStringConsts() { return mStringConsts; }
  const std::vector<int32_t>& getIntConsts() const { return mIntConsts; }
  const std::vector<float>& getFloatConsts() const { return mFloatConsts; }
  const std::vector<std::string>& getStringConsts() const { return mStringConsts; }

  // The byte code.
  const std::vector<uint8_t>& getCodeBytes() const { return mCodeBytes; }
  int32_t getCodeSize() const { return static_cast<int32_t>(mCodeBytes.size()); }
  // Appends one byte; returns its offset.
  int32_t appendByte(uint8_t byte);

  // Instruction statistics: one count per executed instruction. 64 bits:
  // a game runs long enough to pass 2^31 instructions in one code.
  void countInstruction() {
    ++mTotalInstructions;
    ++mTickInstructions;
  }
  int64_t getTotalInstructions() const { return mTotalInstructions; }
  int64_t getTickInstructions() const { return mTickInstructions; }

  // Listing (see CodeListing). Each returns true and writes the number of
  // the listing line on which the instruction at the offset stands.
  bool printListing(std::ostream& out, int32_t offset, int32_t& line, bool showOffsets = true) const;
  bool printClasses(std::ostream& out, int32_t& lines) const;
  bool printCode(std::ostream& out, bool showOffsets, int32_t offset, int32_t& line) const;
  // Writes the instruction at the offset as the trace shows it; returns the
  // offset after it.
  int32_t printInstruction(std::ostream& out, int32_t offset) const;
  // Bytes of the instruction at the offset, operands included.
  int32_t getInstructionLength(int32_t offset) const;

private:
  std::string mName;
  std::list<VmClass> mClasses;  // owned; the first is the placeholder
  NameTable<VmClassID> mClassTable;
  std::vector<int32_t> mIntConsts;
  std::vector<float> mFloatConsts;
  std::vector<std::string> mStringConsts;
  std::vector<uint8_t> mCodeBytes;
  int64_t mTotalInstructions = 0;
  int64_t mTickInstructions = 0;
};

#endif
