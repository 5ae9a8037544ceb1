/*
 * Loads field records in two ways: a definition adds a field to the current class or method, and a
 * reference checks a field that must already exist. Both resolve the record's type through
 * TypeConverter and enter changed IDs in the shared map, from which code operands are later
 * rewritten. The map's current class has to be selected before a record is read here, because
 * addPatch refuses to work without one. Problems that stop a record go through failWith.
 */
#include "vm/FieldReader.h"

#include "util/ErrorLog.h"
#include "vm/CurrentClassInfo.h"
#include "vm/FixIDsMap.h"
#include "vm/TypeConverter.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmTypeSpec.h"

namespace {

const char* const kReaderName = "FieldReader";

}  // namespace

FieldReader::~FieldReader() = default;

ChuffObj* FieldReader::readData(const std::string&, ChuffObj* parent, uint32_t, ChuffIStream& in) {
  const CurrentClassInfo* classInfo = CurrentClassInfo::ofRecord(parent, *this, kReaderName, mCode.getName());
  if (classInfo == nullptr) return nullptr;
  if (!readRecord(in)) return failWith(prefix() + "error reading chunk from VMF file");
  return isReference() ? readReference(*classInfo) : readDefinition(*classInfo);
}

ChuffObj* FieldReader::readDefinition(const CurrentClassInfo& classInfo) {
  const VmClass* cls = classInfo.currentClass();
  if (cls != nullptr && cls->getCode() != &mCode) {
    return failWith("CORRUPTED ASSET?: " + prefix() + "field " + getName() + " defined for a class of another file");
  }
  // The file's ID is moved up by the number of fields the base has gained: with a bump of 2, ID 10
  // becomes 12, and 10 to 12 is recorded so that operands follow.
  uint32_t id = getID();
  if (classInfo.fieldBump != 0) {
    const uint32_t bumped = id + static_cast<uint32_t>(classInfo.fieldBump);
    // The sum is kept in 32 bits, so 65535 plus 1 is caught here as 65536 instead of wrapping to 0
    // in the cast below.
    if (bumped >= FixIDsMap::kIDLimit)
      return failWith("CORRUPTED ASSET?: " + prefix() + "field " + getName() + " beyond 16-bit IDs");
    if (ErrorLog::isEnabled('I')) {
      ErrorLog::printString(prefix() + "subclass field " + getName() + " has been bumped from " + std::to_string(id) +
                            " to " + std::to_string(bumped));
    }
    if (!mFixIDs.addPatch(static_cast<uint16_t>(id), static_cast<uint16_t>(bumped))) {
      return failWith("CORRUPTED ASSET?: " + prefix() + "field ID " + std::to_string(id) + " defined twice");
    }
    id = bumped;
  }
  // A class's own fields lie in the ID range its record declares.
  if (cls != nullptr && (id < cls->getFieldRange().first || id >= cls->getFieldRange().second)) {
    return failWith("CORRUPTED ASSET?: " + prefix() + "field " + getName() + " outside the field IDs of class " +
                    cls->getName());
  }
  VmTypeSpec type;
  try {
    type = TypeConverter(mCode).convert(getType1(), getType2());
  } catch (const TypeConverter::TypeNotFound&) {
    return failWith("FieldReader::readData(" + mCode.getName() + ", " + getName() +
                    "): bad VMF file (forward ID reference");
  }
  VmField field(type);
  field.setPublic(isPublic());
  return &classInfo.mCurrentFieldParent->addField(static_cast<int32_t>(id), getName(), field);
}

ChuffObj* FieldReader::readReference(const CurrentClassInfo& classInfo) {
  const VmClass* cls = classInfo.currentClass();
  if (cls == nullptr)
    return failWith("CORRUPTED ASSET?: " + prefix() + "field reference " + getName() + " under a method");
  const std::string incompatible =
      prefix() + "file is INCOMPATIBLE and must be recompiled; referenced field " + cls->getName() + "." + getName();
  // The search goes by name because the ID stored in the file may be out of date.
  const int32_t index = cls->findField(getName());
  if (index < 0) return failWith(incompatible + " no longer exists");
  const VmField& field = cls->getField(index);
  if (!field.isPublic()) return failWith(incompatible + " has been changed to private");
  try {
    const VmTypeSpec type = TypeConverter(mCode).convert(getType1(), getType2());
    if (type != field.getType()) {
      return failWith(incompatible + " has changed from " + toString(type) + " to " + toString(field.getType()));
    }
  } catch (const TypeConverter::TypeNotFound&) {
    // Unlike in a definition, an unresolved type is not fatal here: the field exists and is
    // public, so the reference is accepted with its type unchecked.
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("FieldReader::readData(" + mCode.getName() + ", " + cls->getName() + "." + getName() +
                            "): forward ID reference, can't validate type");
    }
  }
  // A field compiled as ID 7 and now found at 9 records 7 to 9. The limit is tested before the
  // cast, so an index too large for 16 bits cannot be cut down to a wrong ID.
  if (index != getID()) {
    if (ErrorLog::isEnabled('I')) {
      ErrorLog::printString("VMF " + mCode.getName() + ": referenced field " + cls->getName() + "." + getName() +
                            " has changed ID from " + std::to_string(getID()) + " to " + std::to_string(index));
    }
    if (static_cast<uint32_t>(index) >= FixIDsMap::kIDLimit ||
        !mFixIDs.addPatch(getID(), static_cast<uint16_t>(index))) {
      return failWith("CORRUPTED ASSET?: " + prefix() + "field ID " + std::to_string(getID()) +
                      " referenced as two fields");
    }
  }
  return sharedEmptyObject();
}
