#ifndef QV_LANGUAGE_VMFCLASSES_H
#define QV_LANGUAGE_VMFCLASSES_H

#include "language/VMFClass.h"
#include "util/NameTable.h"
#include "util/RCPtr.h"

#include <string>

class ClassSymbolTable;
class TypeInfo;

// The classes named in one compiled-class file, each at its class ID
// within that file.
class VMFClasses {
public:
  VMFClasses() = default;
  virtual ~VMFClasses();

  // By name ignoring case; a name the file does not hold logs the table's
  // message and throws nametableKeyNotFound.
  RCPtr<VMFClass> getClass(const std::string& name);
  // By class ID; an ID outside the list logs and throws nametableIndexRange.
  // An ID inside it that no record filled gives null.
  RCPtr<VMFClass> getClassByID(int id);
  void addClass(int id, const std::string& name, const RCPtr<VMFClass>& cls);

  // The compiler type of a type-code pair: null for code 0 and for codes
  // that name no class of this file (after the table's message); the
  // built-in type for a negative code; otherwise the class's type.
  TypeInfo* getType(int typeCode, int elementTypeCode, ClassSymbolTable& table);

  const std::string& getFileName() const { return mFileName; }
  void setFileName(const std::string& fileName) { mFileName = fileName; }
  int size() const { return mEntries.size(); }

private:
  NameTable<RCPtr<VMFClass>> mEntries;
  std::string mFileName;
};

#endif
