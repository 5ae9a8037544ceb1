#ifndef QV_SYSTEM_SYSTEMLAYOUT_H
#define QV_SYSTEM_SYSTEMLAYOUT_H

struct Event;
class VirtualMachine;
class VmData;

// The built-ins of layout programs: those that build the game-flow screens
// (roots and their modes, and the push button, multi-state button and text
// box placed in the current mode), which reach the GUI through the
// installed LayoutHost, and the reader of an ICE "EventBinding" object,
// which the scenario built-in sendEvent uses too.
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

  // Fills the event's type, sender, target, string, integer and float
  // arguments, x and y from the binding's nine get functions, called on it
  // in the machine; the modifiers, mask and time are left alone. A call that
  // fails leaves its field empty or 0 and is reported once for all nine;
  // an event name that is no event type gives type 0 with its own line.
  // Answers the type code of the binding's source event name (0 for a name
  // that is no event type).
  static int bindEvent(VirtualMachine& vm, const VmData& binding, Event& event);
};

#endif
