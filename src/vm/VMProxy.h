#ifndef QV_VM_VMPROXY_H
#define QV_VM_VMPROXY_H

#include "util/RCObject.h"

#include <cstdint>
#include <string>

class VirtualMachine;

// One ICE class to be instantiated in a machine of its own, loaded when the
// machine is first asked for. The proxy owns that machine and destroys it
// with itself; proxies are shared through RCPtr.
//
// The class path is a class name, found along the class search path, or
// (when it holds a colon, a slash, a backslash or a dot) the path of a .vmf
// file. After a successful load it is the path of the file the machine was
// loaded from. A failed load leaves the proxy unloaded without a machine;
// the next question tries again with a new machine.
class VMProxy : public RCObject {
public:
  explicit VMProxy(const std::string& classPath, const std::string& systemObjectName = std::string());
  ~VMProxy() override;

  // Loads first when not loaded.
  bool isLoaded();
  // The owned machine once loaded (loading first), else null.
  VirtualMachine* getVM();
  int16_t getVMID() const { return mVMID; }
  const std::string& getClassPath() const { return mClassPath; }
  const std::string& getSystemObjectName() const { return mSystemObjectName; }

protected:
  // Makes the machine to load into and stores its ID and pointer; a
  // subclass makes a machine of its own class (VMProxyFor).
  virtual VirtualMachine* createVM();

  // For createVM: the machine made, entered under its ID (null and the null
  // ID when none).
  VirtualMachine* adopt(VirtualMachine* vm);
  // For createVM: the system object the class's init is handed, when the
  // machine made decides it.
  void setSystemObjectName(const std::string& name) { mSystemObjectName = name; }

private:
  void load();
  bool isFilePath() const;

  bool mLoaded = false;
  std::string mClassPath;
  std::string mSystemObjectName;
  VirtualMachine* mVM = nullptr;
  int16_t mVMID = 0;
};

#endif
