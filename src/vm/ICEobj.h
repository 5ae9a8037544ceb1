#ifndef QV_VM_ICEOBJ_H
#define QV_VM_ICEOBJ_H

#include "vm/ICEfield.h"
#include "vm/VmData.h"

#include <string>

class VirtualMachine;
class VmClass;

// A native handle on one ICE object with access to its fields by name.
// Holding it keeps the object alive.
class ICEobj {
public:
  // Wraps an object that is, or derives from, the named class (reported by
  // assertion otherwise).
  ICEobj(const std::string& className, const VmData& obj);
  // A new object of the class in the machine, with its init run.
  ICEobj(const std::string& className, VirtualMachine& vm);

  // The object's field; the field's index is resolved on first use. A field
  // the class does not have raises VmInternalError.
  VmData& operator[](ICEfield& field);
  const VmData& operator[](ICEfield& field) const;

  VirtualMachine* getVM() const { return mObject.getVM(); }
  const VmData& getObject() const { return mObject; }
  VmClass* getClass() const { return mClass; }

private:
  int32_t resolve(ICEfield& field) const;

  VmClass* mClass = nullptr;
  VmData mObject;
};

#endif
