#ifndef QV_SYSTEM_SYSTEMSCENARIO_H
#define QV_SYSTEM_SYSTEMSCENARIO_H

class VirtualMachine;

// The built-ins of scenario programs built so far: where a component of
// the calling holder stands.
class SystemScenario {
public:
  static void sys_getComponentPosition(VirtualMachine& vm);
};

#endif
