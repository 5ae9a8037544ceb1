#include "language/cDefinedMethodReader.h"

#include "language/VMFClass.h"
#include "language/VMFRecordEcho.h"
#include "util/ErrorLog.h"

ChuffObj* cDefinedMethodReader::readData(const std::string&, ChuffObj* parent, uint32_t, ChuffIStream& in) {
  auto parentClass = dynamic_cast<VMFClass*>(parent);
  if (!parentClass) {
    // The nesting comes from the file: a method record outside a class
    // record is a damaged file, not a program error.
    setFailed();
    ErrorLog::printError("CORRUPTED ASSET?: cDefinedMethodReader::readData: method record outside a class record\n");
    return nullptr;
  }
  RCPtr<VMFClass> hold(parentClass);
  if (!readRecord(in)) {
    setFailed();
    return nullptr;
  }
  if (!isPublic()) return nullptr;
  VMFMethod& method = parentClass->setMethod(getID(), getName(), VMFMethod(getType1(), getType2(), getParamCount()));
  return &method;
}

void cDefinedMethodReader::echo(const std::string& line) const { vmfEcho(line); }
