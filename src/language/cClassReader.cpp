/*
 * Reads one class record, then builds a new cached class or fetches an external one, and enters it
 * in the file's class list under its ID. The object returned is the parent to which nested member
 * records attach.
 */
#include "language/cClassReader.h"

#include "assets/VmfClassWriters.h"
#include "language/Symbol.h"
#include "language/VMFCache.h"
#include "language/VMFClass.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

ChuffObj* cClassReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) {
    setFailed();
    ErrorLog::printError("VMFCache's ClassReader::readData(): error reading class chunk!\n");
    return nullptr;
  }
  // No failure is set here: a class outside the interface is a normal record.
  if ((getFlags() & ClassDef::kInterface) == 0) return nullptr;

  RCPtr<VMFClass> cls;
  if (isDefinition()) {
    cls = new VMFClass(getName(), &mClasses);
    if (getParentID() != 0) cls->setParent(mClasses.getClassByID(getParentID()));
    cls->setIDEnds(getEndFieldID(), getEndMethodID());
    cls->setPublic(Symbol::namesEqual(getName(), mRequested));
  } else {
    cls = mCache.findClass(getName(), mTable);
    if (!cls) {
      ErrorLog::printError("Can't load external class %s!\n", getName().c_str());
      setFailed();
      return nullptr;
    }
  }
  mClasses.addClass(getID(), getName(), cls);
  return cls.get();
}

void cClassReader::echo(const std::string& line) const { vmfEcho(line); }
