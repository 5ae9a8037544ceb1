/*
 * Serializes class, method and field records into the bodies of CL, DM, RM and FL chunks, in the
 * field order the matching readers decode. Both method kinds start with writeSignature; a defined
 * method then writes its parameters as child FL chunks, while a referenced one puts their types
 * inside its own body. A change to the order or width of a field here needs the same change in its
 * reader.
 */
#include "assets/VmfClassWriters.h"

#include "assets/ChuffError.h"
#include "assets/ChuffField.h"

namespace {

constexpr uint32_t kLowWord = 0xFFFF;

// A count in 16 bits; a larger count throws ChuffOError.
void writeCount16(ChuffOStream& out, size_t count) {
  // Without this check the cast would wrap, and 65536 parameters would be stored as 0.
  if (count > UINT16_MAX) throw ChuffOError();
  ChuffU16(static_cast<uint16_t>(count)).write(out);
}

}  // namespace

ClassDef::~ClassDef() = default;
MethodWriter::~MethodWriter() = default;
DefinedMethodWriter::~DefinedMethodWriter() = default;
ReferencedMethodWriter::~ReferencedMethodWriter() = default;
FieldWriter::~FieldWriter() = default;

bool ClassDef::writeBody(ChuffOStream& out) {
  ChuffU16(mClass.mClassID).write(out);
  ChuffU16(mClass.mParentClassID).write(out);
  ChuffU16(mClass.mFieldIDs.mFirst).write(out);
  ChuffU16(mClass.mFieldIDs.mNext).write(out);
  ChuffU16(mClass.mMethodIDs.mFirst).write(out);
  ChuffU16(mClass.mMethodIDs.mNext).write(out);
  // A class that is defined here and used as a base gets 2 | 1 = 3.
  uint8_t flags = (mClass.mUsedAsBase ? kUsedAsBase : 0) | (mClass.mDefinition ? kDefinition : 0) |
                  (mClass.mInterface ? kInterface : 0);
  ChuffU8(flags).write(out);
  ChuffString8(mClass.mName).write(out);
  return true;
}

std::string ClassDef::chunkType() const { return "CL"; }

void MethodWriter::writeSignature(ChuffOStream& out) const {
  ChuffU16(mMethod.mMember.mMemberID).write(out);
  ChuffI16(mMethod.mReturnTypeCode).write(out);
  ChuffI16(0).write(out);
  writeCount16(out, mMethod.mParameters.size());
}

bool DefinedMethodWriter::write() {
  // The method's own chunk goes out first, since the parameter chunks are built as its children.
  if (!MethodWriter::write()) return false;
  for (const VmfParameterRecord& parameter : mMethod.mParameters) {
    FieldWriter field(*this, parameter.mMember, parameter.mTypeCode, 0, true);
    if (!field.writeChunk(ChuffChunkHeader())) return false;
  }
  return true;
}

bool DefinedMethodWriter::writeBody(ChuffOStream& out) {
  writeSignature(out);
  // This low word is the whole offset only below 65536: 0x12345 is stored here as 0x2345, and the
  // full value follows the name.
  ChuffU16(static_cast<uint16_t>(mMethod.mCodeOffset & kLowWord)).write(out);
  bool1(!mMethod.mMember.mPrivate).write(out);
  ChuffString8(mMethod.mMember.mName).write(out);
  ChuffU32(mMethod.mCodeOffset).write(out);
  return true;
}

std::string DefinedMethodWriter::chunkType() const { return "DM"; }

bool ReferencedMethodWriter::writeBody(ChuffOStream& out) {
  writeSignature(out);
  // The loop runs over the same list whose size writeSignature stored, so the count matches the
  // pairs a reader will find.
  for (const VmfParameterRecord& parameter : mMethod.mParameters) {
    ChuffI16(parameter.mTypeCode).write(out);
    ChuffI16(0).write(out);
  }
  ChuffString8(mMethod.mMember.mName).write(out);
  return true;
}

std::string ReferencedMethodWriter::chunkType() const { return "RM"; }

bool FieldWriter::writeBody(ChuffOStream& out) {
  ChuffU16(mMember.mMemberID).write(out);
  ChuffI16(mTypeCode).write(out);
  ChuffI16(mElementTypeCode).write(out);
  uint8_t flags = (mMember.mPrivate ? 0 : kPublic) | (mDefined ? 0 : kExternal);
  ChuffU8(flags).write(out);
  ChuffString8(mMember.mName).write(out);
  return true;
}

std::string FieldWriter::chunkType() const { return "FL"; }
