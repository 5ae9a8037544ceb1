/*
 * Keeps handler values and runs them through their machines, testing that a value's machine exists
 * before copying it. invokeHandlers works through a snapshot but makes its removals in the live
 * list, by way of removeHandler.
 */
#include "world/HandlerList.h"

#include "util/ErrorLog.h"
#include "vm/ExitState.h"
#include "vm/VirtualMachine.h"

template <class From, class To>
void HandlerList::copyLive(const From& from, To& to) {
  for (const VmData& handler : from) {
    if (handler.findVM() != nullptr) to.push_back(handler);
  }
}

HandlerList::HandlerList(const HandlerList& other) { copyLive(other.mHandlers, mHandlers); }

HandlerList& HandlerList::operator=(const HandlerList& other) {
  if (this == &other) return *this;
  // The new list is complete before the swap, so the old entries are destroyed only after the
  // copying is over.
  std::list<VmData> copy;
  copyLive(other.mHandlers, copy);
  mHandlers.swap(copy);
  return *this;
}

void HandlerList::addHandler(const VmData& handler) {
  if (!handler.isa(VMHANDLER)) {
    ErrorLog::printError("HandlerList::addHandler(%s): VmData isn't a handler, not adding.\n",
                         handler.toString().c_str());
    return;
  }
  if (handler.findVM() == nullptr) return;
  mHandlers.push_back(handler);
}

void HandlerList::removeHandler(const VmData& handler) {
  if (!handler.isa(VMHANDLER)) {
    ErrorLog::printError("HandlerList::removeHandler(%s): VmData isn't a handler, can't remove.\n",
                         handler.toString().c_str());
    return;
  }
  for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
    if (*it == handler) {  // same machine and type; handlers by object and method
      mHandlers.erase(it);
      return;
    }
  }
  ErrorLog::printError("HandlerListMod::removeHandler(%s) -- not found!\n", handler.toString().c_str());
}

void HandlerList::invokeHandlers() {
  std::vector<VmData> run;
  run.reserve(mHandlers.size());
  copyLive(mHandlers, run);
  for (const VmData& handler : run) {
    VirtualMachine* vm = handler.findVM();
    // A handler run earlier in this loop may have ended this one's machine, so it is looked up
    // again.
    if (vm == nullptr) continue;
    const int32_t rc = vm->invokeHandler(handler, 0);
    if (rc == EXIT_RANUNTILRETURN) continue;
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("HandlerList::invokeHandlers: invokeHandler(" + handler.toString() +
                            ") failed, rc = " + std::to_string(rc));
    }
    // Other failures are only logged, and the handler stays for the next event.
    if (rc == VirtualMachine::kMachineGone) {
      if (ErrorLog::isEnabled('e')) ErrorLog::printString("Unregistering bad handler");
      // If the handler already removed itself during its run, this takes out an equal second entry
      // or reports it as not found.
      removeHandler(handler);
    }
  }
}
