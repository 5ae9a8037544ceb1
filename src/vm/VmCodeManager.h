#ifndef QV_VM_VMCODEMANAGER_H
#define QV_VM_VMCODEMANAGER_H

#include "util/IDManager.h"
#include "vm/VmClassID.h"

class VmClass;

// The registry of loaded classes. This is the part the values rely on: the
// program-wide class IDs ("VmClassID", 1 to 32767), handed to every class
// when it is constructed and given back when it is destroyed, and the
// look-up from a class ID to its class. Finding and loading code along the
// class search path are built on top of it.
//
// The manager is never deleted.
class VmCodeManager {
public:
  static VmCodeManager& getInstance();

  VmClassID allocateClassID(VmClass* cls);
  void releaseClassID(VmClassID id);

  // The class registered under the ID; "VmCodeManager::checkClass(%d)
  // failed\n" and null when there is none.
  VmClass* checkClass(VmClassID id) const;
  // The same, but an unknown ID is reported by assertion.
  VmClass* getClassForID(VmClassID id) const;
  // The same, silently.
  VmClass* findClass(VmClassID id) const;

private:
  VmCodeManager();

  IDManager<VmClassID, VmClass> mClassIDs;
};

#endif
