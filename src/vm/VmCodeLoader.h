#ifndef QV_VM_VMCODELOADER_H
#define QV_VM_VMCODELOADER_H

#include "vm/FixIDsMap.h"
#include "vm/LoaderPatchTable.h"
#include "vm/PatchTableReader.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class ChuffReader;
class VmClass;
class VmCode;

// Reads one .vmf file into a VmCode: registers a reader per chunk tag, reads
// every chunk, then settles the method IDs of each defined class against
// its base as it is now, assembles the constant pools, rewrites the ID
// operands whose IDs moved and binds the system classes to their native
// methods. Everything the file says is checked before it is used; a file
// that fails any step leaves the code empty. The search path the file sets
// lasts for this load only.
class VmCodeLoader {
public:
  explicit VmCodeLoader(VmCode& code) : mCode(code) {}
  VmCodeLoader(const VmCodeLoader&) = delete;
  VmCodeLoader& operator=(const VmCodeLoader&) = delete;

  bool load(std::istream& in);

private:
  static constexpr size_t kMethodIDs = 0;
  static constexpr size_t kFieldIDs = 1;

  bool readChunks(ChuffReader& reader);
  void dumpStrings() const;
  bool resolveMethods();
  // localNumber: the class's file-local number.
  bool resolveClass(VmClass& cls, uint16_t localNumber);
  void inheritPlacedMethods(VmClass& cls, const VmClass& base);
  bool checkFieldCounts();
  bool checkMethodOffsets();
  bool placeConstants();
  bool patchOperands(uint32_t major, uint32_t minor);
  bool fail(const std::string& why);

  VmCode& mCode;
  LoaderPatchTable mPatchTables[PatchTableReader::kTableCount];
  FixIDsMap mFixIDs[PatchTableReader::kTableCount];
  std::vector<uint16_t> mIntegerIDs;
  std::vector<int32_t> mIntegers;
  std::vector<uint16_t> mFloatIDs;
  std::vector<float> mFloats;
};

#endif
