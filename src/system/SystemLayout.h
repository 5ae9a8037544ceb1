#ifndef QV_SYSTEM_SYSTEMLAYOUT_H
#define QV_SYSTEM_SYSTEMLAYOUT_H

struct Event;
class VirtualMachine;
class VmData;

// The built-ins of layout programs, which build the console's screens:
// roots, regions, modes and translations (the builder's cursor), the
// widgets placed at the cursor, and the event bindings, mode switches and
// hover help of the components made. Each pops its arguments and hands them
// to the installed LayoutHost; the checks of the arguments themselves (the
// textures of a multi-state button, a vehicle slot's name, a holo box's
// kind, a range's angles) are made here. Also the reader of an ICE
// "EventBinding" object, which the scenario built-in sendEvent uses too.
class SystemLayout {
public:
  static void sys_createRoot(VirtualMachine& vm);
  static void sys_createNonMouseRoot(VirtualMachine& vm);
  static void sys_finalizeRoot(VirtualMachine& vm);
  static void sys_setRootActiveState(VirtualMachine& vm);
  static void sys_setRegionMode(VirtualMachine& vm);
  static void sys_pushScreenRegion(VirtualMachine& vm);
  static void sys_popScreenRegion(VirtualMachine& vm);
  static void sys_pushTranslation(VirtualMachine& vm);
  static void sys_popTranslation(VirtualMachine& vm);
  static void sys_loadIdentityTranslation(VirtualMachine& vm);
  static void sys_translate(VirtualMachine& vm);
  static void sys_prepareForDisplay(VirtualMachine& vm);
  static void sys_createTestRectangle(VirtualMachine& vm);
  static void sys_createDumbText(VirtualMachine& vm);
  static void sys_createLabel(VirtualMachine& vm);
  static void sys_createDropdown(VirtualMachine& vm);
  static void sys_createEditField(VirtualMachine& vm);
  static void sys_createTextBox(VirtualMachine& vm);
  static void sys_createRadioMenu(VirtualMachine& vm);
  static void sys_addRadioMenuItem(VirtualMachine& vm);
  static void sys_createButton(VirtualMachine& vm);
  static void sys_createVCSlider(VirtualMachine& vm);
  static void sys_createVCScrollBar(VirtualMachine& vm);
  static void sys_createVCAngle(VirtualMachine& vm);
  static void sys_createVCRange(VirtualMachine& vm);
  static void sys_createVCButton(VirtualMachine& vm);
  static void sys_createVCColor(VirtualMachine& vm);
  static void sys_createHolobox(VirtualMachine& vm);
  static void sys_createVehicleSlot(VirtualMachine& vm);
  static void sys_createCommandConsole(VirtualMachine& vm);
  static void sys_createWiringPanel(VirtualMachine& vm);
  static void sys_createVehiclePreview(VirtualMachine& vm);
  static void sys_createVehiclePIP(VirtualMachine& vm);
  static void sys_createComponentPIP(VirtualMachine& vm);
  static void sys_createWiringPIP(VirtualMachine& vm);
  static void sys_createScenarioPIP(VirtualMachine& vm);
  static void sys_createLoadingIndicator(VirtualMachine& vm);
  static void sys_createOrnamentation(VirtualMachine& vm);
  static void sys_addLineToOrnamentation(VirtualMachine& vm);
  static void sys_addRectToOrnamentation(VirtualMachine& vm);
  static void sys_bindPreEvent(VirtualMachine& vm);
  static void sys_bindPostEvent(VirtualMachine& vm);
  static void sys_bindModeEvent(VirtualMachine& vm);
  static void sys_bindWatchEvent(VirtualMachine& vm);
  static void sys_setDisabledState(VirtualMachine& vm);
  static void sys_setConsoleMode(VirtualMachine& vm);
  static void sys_setConsoleModeInactive(VirtualMachine& vm);
  static void sys_bindHelp(VirtualMachine& vm);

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
