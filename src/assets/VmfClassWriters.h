#ifndef QV_ASSETS_VMFCLASSWRITERS_H
#define QV_ASSETS_VMFCLASSWRITERS_H

#include "assets/ChuffChunkWriter.h"
#include "assets/VmfRecords.h"

#include <cstdint>
#include <string>

// Chunk writers for the classes of a compiled-class file: one CL chunk per
// class, and below it an FL chunk per field and a DM or RM chunk per method.

// CL: the class's IDs, its member ID ranges, its flags and its name.
class ClassDef : public ChuffChunkWriter {
public:
  static constexpr uint8_t kUsedAsBase = 1;
  static constexpr uint8_t kDefinition = 2;
  static constexpr uint8_t kInterface = 4;

  ClassDef(Chuff& chuff, const VmfClassRecord& record) : ChuffChunkWriter(chuff), mClass(record) {}
  ~ClassDef() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  VmfClassRecord mClass;
};

// A method of a class; its chunk is a child of the class's chunk.
class MethodWriter : public ChuffChunkWriter {
public:
  ~MethodWriter() override;

protected:
  MethodWriter(ChuffChunkWriter& parent, const VmfMethodRecord& record) : ChuffChunkWriter(parent), mMethod(record) {}
  // The member ID, the return type code, element type code 0, the number of
  // parameters.
  void writeSignature(ChuffOStream& out) const;

  VmfMethodRecord mMethod;
};

// DM: a method defined in this file, with its public flag and its code
// offset; each parameter follows as an FL child.
class DefinedMethodWriter : public MethodWriter {
public:
  DefinedMethodWriter(ChuffChunkWriter& parent, const VmfMethodRecord& record) : MethodWriter(parent, record) {}
  ~DefinedMethodWriter() override;
  bool write() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;
};

// RM: a method only referenced here, with its parameter types inside.
class ReferencedMethodWriter : public MethodWriter {
public:
  ReferencedMethodWriter(ChuffChunkWriter& parent, const VmfMethodRecord& record) : MethodWriter(parent, record) {}
  ~ReferencedMethodWriter() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;
};

// FL: a field of a class or a parameter of a defined method. Its flags say
// whether the field is public and whether it is external (a field of a
// class that this file only references).
class FieldWriter : public ChuffChunkWriter {
public:
  static constexpr uint8_t kPublic = 1;
  static constexpr uint8_t kExternal = 2;

  FieldWriter(ChuffChunkWriter& parent, const VmfMemberRecord& member, int16_t typeCode, int16_t elementTypeCode,
              bool defined)
      : ChuffChunkWriter(parent),
        mMember(member),
        mTypeCode(typeCode),
        mElementTypeCode(elementTypeCode),
        mDefined(defined) {}
  ~FieldWriter() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  VmfMemberRecord mMember;
  int16_t mTypeCode;
  int16_t mElementTypeCode;
  bool mDefined;
};

#endif
