#include "language/cClassReader.h"

#include "assets/ChuffField.h"
#include "assets/VmfClassWriters.h"
#include "language/Symbol.h"
#include "language/VMFCache.h"
#include "language/VMFClass.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

#include <sstream>

void* cClassReader::readChunk(const ChuffChunkHeader&, void*, uint32_t, ChuffIStream& body) {
  ChuffU16 id, parentID, firstField, nextField, firstMethod, nextMethod;
  ChuffU8 flags;
  ChuffString8 name;
  bool read = id.read(body) && parentID.read(body) && firstField.read(body) && nextField.read(body) &&
              firstMethod.read(body) && nextMethod.read(body) && flags.read(body) && name.read(body);
  if (!read) {
    fail();
    ErrorLog::printError("VMFCache's ClassReader::readData(): error reading class chunk!\n");
    return nullptr;
  }
  const bool isInterface = (flags.value() & ClassDef::kInterface) != 0;
  const bool isDefinition = (flags.value() & ClassDef::kDefinition) != 0;
  if (vmfEchoEnabled()) {
    std::ostringstream line;
    line << "CL chunk: " << name.value() << ", ID " << id.value() << ", parent " << parentID.value()
         << ", field IDs " << firstField.value() << ".." << nextField.value() << ", method IDs "
         << firstMethod.value() << ".." << nextMethod.value();
    if (isInterface) line << ", interface";
    line << (isDefinition ? ", definition" : ", external");
    if (flags.value() & ClassDef::kUsedAsBase) line << ", used as base class";
    vmfEcho(line.str());
  }
  if (!isInterface) return nullptr;

  RCPtr<VMFClass> cls;
  if (isDefinition) {
    cls = new VMFClass(name.value(), &mClasses);
    if (parentID.value() != 0) cls->setParent(mClasses.getClassByID(parentID.value()));
    cls->setIDEnds(nextField.value(), nextMethod.value());
    cls->setPublic(Symbol::namesEqual(name.value(), mRequested));
  } else {
    cls = mCache.findClass(name.value(), mTable);
    if (!cls) {
      ErrorLog::printError("Can't load external class %s!\n", name.value().c_str());
      fail();
      return nullptr;
    }
  }
  mClasses.addClass(id.value(), name.value(), cls);
  return static_cast<ChuffObj*>(cls.get());
}
