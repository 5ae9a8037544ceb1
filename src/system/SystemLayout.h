#ifndef QV_SYSTEM_SYSTEMLAYOUT_H
#define QV_SYSTEM_SYSTEMLAYOUT_H

class VirtualMachine;

// The built-ins of layout programs that build the game-flow screens: roots
// and their modes, and the push button, multi-state button and text box
// placed in the current mode. They reach the GUI through the installed
// LayoutHost.
class SystemLayout {
public:
  static void sys_createRoot(VirtualMachine& vm);
  static void sys_createNonMouseRoot(VirtualMachine& vm);
  static void sys_finalizeRoot(VirtualMachine& vm);
  static void sys_setRootActiveState(VirtualMachine& vm);
  static void sys_setRegionMode(VirtualMachine& vm);
  static void sys_createButton(VirtualMachine& vm);
  static void sys_createVCButton(VirtualMachine& vm);
  static void sys_createTextBox(VirtualMachine& vm);
};

#endif
