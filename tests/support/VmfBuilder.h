#ifndef QV_TESTS_SUPPORT_VMFBUILDER_H
#define QV_TESTS_SUPPORT_VMFBUILDER_H

// Compiled-class (.vmf) files made in memory with the game's own chunk
// writers, for tests that load classes without the compiler. Header only,
// so that the shared test support does not depend on the asset library.

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffField.h"
#include "assets/OutVMF.h"
#include "assets/VmfClassWriters.h"
#include "assets/VmfCodeWriters.h"
#include "assets/VmfConstantWriters.h"
#include "assets/VmfRecords.h"
#include "support/ChuffBytesWriter.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Little-endian pieces of hand-made chunk bodies.
inline std::string vmfU8(unsigned value) { return std::string(1, static_cast<char>(value & 0xFF)); }
inline std::string vmfU16(unsigned value) { return vmfU8(value) + vmfU8(value >> 8); }
inline std::string vmfU32(uint32_t value) { return vmfU16(value & 0xFFFF) + vmfU16(value >> 16); }
inline std::string vmfString8(const std::string& text) { return vmfU8(static_cast<unsigned>(text.size())) + text; }

// Byte code given as its bytes.
class RawByteCode : public VmfCode {
public:
  explicit RawByteCode(std::string bytes) : mBytes(std::move(bytes)) {}
  size_t instructionCount() const override { return 1; }
  bool writeInstruction(size_t, ChuffOStream& out) const override {
    out.writeBytes(mBytes);
    return true;
  }

private:
  std::string mBytes;
};

// Writes a .vmf file chunk by chunk, in the order of the calls. Members
// (fields, methods) belong to the class record written last.
class VmfBuilder {
public:
  explicit VmfBuilder(uint32_t minor = kVmfMinorVersion, uint32_t major = kVmfMajorVersion) {
    mFile.defineChunkHeader();
    mFile.attachStream(mOut);
    writeChuffHeaderLine(mFile, kVmfFileType, major, minor);
  }

  VmfBuilder& searchPath(const std::string& path) {
    PathWriter(mFile, path).write();
    return *this;
  }

  VmfBuilder& defineClass(uint16_t id, const std::string& name, uint16_t parent, VmfIDRange fields,
                          VmfIDRange methods) {
    VmfClassRecord record;
    record.mClassID = id;
    record.mParentClassID = parent;
    record.mFieldIDs = fields;
    record.mMethodIDs = methods;
    record.mName = name;
    return classRecord(record);
  }
  VmfBuilder& externalClass(uint16_t id, const std::string& name) {
    VmfClassRecord record;
    record.mClassID = id;
    record.mDefinition = false;
    record.mName = name;
    return classRecord(record);
  }
  VmfBuilder& classRecord(const VmfClassRecord& record) {
    mClass = std::make_unique<ClassDef>(mFile, record);
    mClass->write();
    return *this;
  }

  // A field the current class defines, or one of its fields that the file
  // uses (reference).
  VmfBuilder& field(uint16_t id, const std::string& name, int16_t type, int16_t element = 0, bool isPublic = true) {
    FieldWriter(*mClass, memberRecord(id, name, isPublic), type, element, true).write();
    return *this;
  }
  VmfBuilder& fieldReference(uint16_t id, const std::string& name, int16_t type, int16_t element = 0,
                             bool isPublic = true) {
    FieldWriter(*mClass, memberRecord(id, name, isPublic), type, element, false).write();
    return *this;
  }

  // A method the current class defines (its parameters follow as field
  // records), or one of its methods that the file calls.
  VmfBuilder& method(uint16_t id, const std::string& name, uint32_t offset, int16_t returnType = 0,
                     const std::vector<int16_t>& params = {}, bool isPublic = true) {
    DefinedMethodWriter(*mClass, methodRecord(id, name, offset, returnType, params, isPublic)).write();
    return *this;
  }
  VmfBuilder& methodReference(uint16_t id, const std::string& name, int16_t returnType = 0,
                              const std::vector<int16_t>& params = {}) {
    ReferencedMethodWriter(*mClass, methodRecord(id, name, 0, returnType, params, true)).write();
    return *this;
  }

  VmfBuilder& code(const std::string& bytes) {
    RawByteCode code(bytes);
    BytecodeStream(mFile, code).write();
    return *this;
  }

  // Constant chunks; an empty ID list writes no ID chunk.
  VmfBuilder& integers(const std::vector<int32_t>& values, const std::vector<uint16_t>& ids = {}) {
    return constants<ChuffI32>("II", "IC", values, ids);
  }
  VmfBuilder& floats(const std::vector<float>& values, const std::vector<uint16_t>& ids = {}) {
    return constants<float4>("FI", "FC", values, ids);
  }
  // Short texts go into an SS chunk, long ones into ST chunks.
  VmfBuilder& strings(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    ConstantChunkSet set(mFile);
    for (const auto& entry : entries) set.addString(entry.first, entry.second);
    set.write();
    return *this;
  }

  // A patch table: per operand its offset and the file-local class number.
  VmfBuilder& patches(uint16_t type, const std::vector<std::pair<uint32_t, uint16_t>>& entries) {
    VmfPatchTable table;
    table.mType = type;
    for (const auto& entry : entries) table.mEntries.push_back({entry.first, entry.second});
    PatchTableWriter(mFile, table).write();
    return *this;
  }

  // Hand-made chunks: at the top, under the current class record, or at a
  // level of their own.
  VmfBuilder& chunk(const std::string& tag, const std::string& body) {
    ChuffBytesWriter(mFile, tag, body).write();
    return *this;
  }
  VmfBuilder& member(const std::string& tag, const std::string& body) {
    ChuffBytesWriter(*mClass, tag, body).write();
    return *this;
  }
  VmfBuilder& chunkAtLevel(const std::string& tag, const std::string& body, int32_t level) {
    ChuffBytesWriter(mFile, tag, body).writeChunk(ChuffChunkHeaderWithLevels(tag, level));
    return *this;
  }

  // The file so far.
  std::string bytes() const { return mOut.str(); }

private:
  template <class Codec>
  VmfBuilder& constants(const char* idTag, const char* valueTag, const std::vector<typename Codec::Value>& values,
                        const std::vector<uint16_t>& ids) {
    ConstantList<ChuffU16> idChunk(mFile, idTag);
    for (uint16_t id : ids) idChunk.add(id);
    idChunk.write();
    ConstantList<Codec> valueChunk(mFile, valueTag);
    for (typename Codec::Value value : values) valueChunk.add(value);
    valueChunk.write();
    return *this;
  }
  static VmfMemberRecord memberRecord(uint16_t id, const std::string& name, bool isPublic) {
    VmfMemberRecord record;
    record.mMemberID = id;
    record.mPrivate = !isPublic;
    record.mName = name;
    return record;
  }
  static VmfMethodRecord methodRecord(uint16_t id, const std::string& name, uint32_t offset, int16_t returnType,
                                      const std::vector<int16_t>& params, bool isPublic) {
    VmfMethodRecord record;
    record.mMember = memberRecord(id, name, isPublic);
    record.mReturnTypeCode = returnType;
    record.mCodeOffset = offset;
    uint16_t paramID = 0;
    for (int16_t type : params) record.mParameters.push_back({memberRecord(paramID++, "p", true), type});
    return record;
  }

  std::ostringstream mOut;  // outlives the file, which flushes it when closed
  OutVMF mFile;
  std::unique_ptr<ClassDef> mClass;
};

}  // namespace qvtest

#endif
