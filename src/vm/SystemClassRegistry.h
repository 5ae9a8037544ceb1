#ifndef QV_VM_SYSTEMCLASSREGISTRY_H
#define QV_VM_SYSTEMCLASSREGISTRY_H

#include "vm/NativeFunction.h"
#include "util/HostSlot.h"

#include <string>

// What the loader asks of the script bindings when it binds the ICE system
// classes to their native methods. The bindings install their registry at
// start-up; until one is installed no class counts as a system class and
// loaded code runs as compiled.
class SystemClassRegistry : public util::HostSlot<SystemClassRegistry> {
public:
  virtual ~SystemClassRegistry();

  // True for the name of a system class that has a function table (every
  // system class but the root of the hierarchy).
  virtual bool hasFunctionTable(const std::string& className) const = 0;
  // The access bit of a system class name, 0 for any other name.
  virtual int getSpecifierFromSystemClassName(const std::string& className) const = 0;
  // The table serving a class with these access bits, or null.
  virtual const NativeFunctionTable* getFunctionTable(int accessSpecifier) const = 0;

};

#endif
