#ifndef QV_SYSTEM_SYSTEMLAYOUT_H
#define QV_SYSTEM_SYSTEMLAYOUT_H

#include "system/LayoutHost.h"
#include "system/SystemFunction.h"
#include "util/Color.h"

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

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
//
// Most built-ins take exactly their host operation's parameters, in its
// order and types: each one's handler is forward<&LayoutHost::...>
// (forwardTraced for the widgets that name themselves on the trace stack
// while they are made) under the name sys_ and the built-in's name, and no
// binding of their own is written. The others
// are these.
class SystemLayout {
public:
  static void sys_createRoot(VirtualMachine& vm);
  static void sys_createNonMouseRoot(VirtualMachine& vm);
  static void sys_setRootActiveState(VirtualMachine& vm);
  static void sys_createVCRange(VirtualMachine& vm);
  static void sys_createVCButton(VirtualMachine& vm);
  static void sys_createHolobox(VirtualMachine& vm);
  static void sys_createVehicleSlot(VirtualMachine& vm);
  static void sys_createLoadingIndicator(VirtualMachine& vm);
  static void sys_addLineToOrnamentation(VirtualMachine& vm);
  static void sys_addRectToOrnamentation(VirtualMachine& vm);
  static void sys_bindPreEvent(VirtualMachine& vm);
  static void sys_bindPostEvent(VirtualMachine& vm);
  static void sys_bindModeEvent(VirtualMachine& vm);
  static void sys_bindWatchEvent(VirtualMachine& vm);
  static void sys_bindHelp(VirtualMachine& vm);

  // The binding of a built-in whose arguments are its host operation's
  // parameters: the receiver is dropped, each parameter popped by its type
  // (a Box as four integers, a Color as three, a ValueRange as five
  // floats), and the operation called; with no GUI installed, the
  // built-in's line ("SystemLayout::sys_<name>(): no GUI is installed.").
  template <auto Operation>
  static void forward(VirtualMachine& vm) {
    invoke<false>(vm, &forward<Operation>, Operation);
  }
  // The same for a widget whose first parameter is its name, which is on
  // the trace stack ("<name>(<widget>)") while the widget is made.
  template <auto Operation>
  static void forwardTraced(VirtualMachine& vm) {
    invoke<true>(vm, &forwardTraced<Operation>, Operation);
  }

  // The built-ins that only hand their arguments to the layout host, by
  // their handlers' names.
  static constexpr SystemFunctionHandler sys_finalizeRoot = &forward<&LayoutHost::finalizeRoot>;
  static constexpr SystemFunctionHandler sys_setRegionMode = &forward<&LayoutHost::setRegionMode>;
  static constexpr SystemFunctionHandler sys_pushScreenRegion = &forward<&LayoutHost::pushScreenRegion>;
  static constexpr SystemFunctionHandler sys_popScreenRegion = &forward<&LayoutHost::popScreenRegion>;
  static constexpr SystemFunctionHandler sys_pushTranslation = &forward<&LayoutHost::pushTranslation>;
  static constexpr SystemFunctionHandler sys_popTranslation = &forward<&LayoutHost::popTranslation>;
  static constexpr SystemFunctionHandler sys_loadIdentityTranslation = &forward<&LayoutHost::loadIdentityTranslation>;
  static constexpr SystemFunctionHandler sys_translate = &forward<&LayoutHost::translate>;
  static constexpr SystemFunctionHandler sys_createTestRectangle = &forward<&LayoutHost::createTestRectangle>;
  static constexpr SystemFunctionHandler sys_createDumbText = &forward<&LayoutHost::createDumbText>;
  static constexpr SystemFunctionHandler sys_createLabel = &forward<&LayoutHost::createLabel>;
  static constexpr SystemFunctionHandler sys_createDropdown = &forwardTraced<&LayoutHost::createDropdown>;
  static constexpr SystemFunctionHandler sys_createEditField = &forwardTraced<&LayoutHost::createEditField>;
  static constexpr SystemFunctionHandler sys_createTextBox = &forwardTraced<&LayoutHost::createTextBox>;
  static constexpr SystemFunctionHandler sys_createRadioMenu = &forwardTraced<&LayoutHost::createRadioMenu>;
  static constexpr SystemFunctionHandler sys_addRadioMenuItem = &forward<&LayoutHost::addRadioMenuItem>;
  static constexpr SystemFunctionHandler sys_createButton = &forward<&LayoutHost::createButton>;
  static constexpr SystemFunctionHandler sys_createVCSlider = &forward<&LayoutHost::createVCSlider>;
  static constexpr SystemFunctionHandler sys_createVCScrollBar = &forward<&LayoutHost::createVCScrollBar>;
  static constexpr SystemFunctionHandler sys_createVCAngle = &forward<&LayoutHost::createVCAngle>;
  static constexpr SystemFunctionHandler sys_createVCColor = &forward<&LayoutHost::createVCColor>;
  static constexpr SystemFunctionHandler sys_createCommandConsole = &forward<&LayoutHost::createCommandConsole>;
  static constexpr SystemFunctionHandler sys_createWiringPanel = &forward<&LayoutHost::createWiringPanel>;
  static constexpr SystemFunctionHandler sys_createVehiclePreview = &forward<&LayoutHost::createVehiclePreview>;
  static constexpr SystemFunctionHandler sys_createVehiclePIP = &forward<&LayoutHost::createVehiclePIP>;
  static constexpr SystemFunctionHandler sys_createComponentPIP = &forward<&LayoutHost::createComponentPIP>;
  static constexpr SystemFunctionHandler sys_createWiringPIP = &forward<&LayoutHost::createWiringPIP>;
  static constexpr SystemFunctionHandler sys_createScenarioPIP = &forward<&LayoutHost::createScenarioPIP>;
  static constexpr SystemFunctionHandler sys_createOrnamentation = &forward<&LayoutHost::createOrnamentation>;
  static constexpr SystemFunctionHandler sys_prepareForDisplay = &forward<&LayoutHost::prepareForDisplay>;

  // The console-mode and enabling built-ins, by their handlers' names.
  static constexpr SystemFunctionHandler sys_setDisabledState = &forward<&LayoutHost::setDisabledState>;
  static constexpr SystemFunctionHandler sys_setConsoleMode = &forward<&LayoutHost::setConsoleMode>;
  static constexpr SystemFunctionHandler sys_setConsoleModeInactive = &forward<&LayoutHost::setConsoleModeInactive>;

  // Fills the event's type, sender, target, string, integer and float
  // arguments, x and y from the binding's nine get functions, called on it
  // in the machine; the modifiers, mask and time are left alone. A call that
  // fails leaves its field empty or 0 and is reported once for all nine;
  // an event name that is no event type gives type 0 with its own line.
  // Answers the type code of the binding's source event name (0 for a name
  // that is no event type).
  static int bindEvent(VirtualMachine& vm, const VmData& binding, Event& event);

private:
  template <bool Traced, class... Params>
  static void invoke(VirtualMachine& vm, SystemFunctionHandler self, void (LayoutHost::*operation)(Params...)) {
    dropReceiver(vm);
    // A braced list pops the arguments first to last.
    const std::tuple<std::decay_t<Params>...> arguments{popped<std::decay_t<Params>>(vm)...};
    const auto call = [&] {
      if (LayoutHost* host = layoutHost(self)) {
        std::apply([&](const auto&... values) { (host->*operation)(values...); }, arguments);
      }
    };
    if constexpr (Traced) {
      callTraced(self, std::get<0>(arguments), call);
    } else {
      call();
    }
  }

  template <class T>
  static T popped(VirtualMachine& vm) {
    T value{};
    pop(vm, value);
    return value;
  }
  static void pop(VirtualMachine& vm, std::string& value);
  static void pop(VirtualMachine& vm, int& value);
  static void pop(VirtualMachine& vm, bool& value);
  static void pop(VirtualMachine& vm, float& value);
  static void pop(VirtualMachine& vm, LayoutHost::Box& value);
  static void pop(VirtualMachine& vm, Color& value);
  static void pop(VirtualMachine& vm, LayoutHost::ValueRange& value);

  static void dropReceiver(VirtualMachine& vm);
  // The installed host, or null with the built-in's line, the built-in
  // named by its registration.
  static LayoutHost* layoutHost(SystemFunctionHandler self);
  static void callTraced(SystemFunctionHandler self, const std::string& widget, const std::function<void()>& call);
};

#endif
