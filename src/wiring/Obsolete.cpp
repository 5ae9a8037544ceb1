/*
 * Collects what a reload found missing, keyed by component class, and judges wires against it. The
 * reports and stored components must be in place before checkWire sees the wires that depend on
 * them, because a wire judged earlier passes. checkWire resolves both ends to a class and a name,
 * looks up each class's record and hands a doomed wire to dropWire, which logs it, queues two
 * events and answers false. The wire itself is left untouched, so the caller has to act on the
 * answer.
 */
#include "wiring/Obsolete.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WiringState.h"

namespace {

// The console colour of the lines that tell the player of deleted wires.
constexpr int kDeletedWiresConsoleColour = 8;
constexpr const char* kDeletedWiresHelp = "DeletedWires";

}  // namespace

Obsolete::~Obsolete() = default;

void Obsolete::reportMissingComponent(const std::string& className) {
  // Indexing creates the record on the first report of a class and otherwise extends it, so
  // earlier event and property reports are kept.
  mRecords[className].componentFound = false;
  ErrorLog::printError("Component '%s' not found while reloading vehicle -- component not loaded, its wires deleted\n",
                       className.c_str());
}

void Obsolete::reportMissingEvent(const std::string& className, const std::string& eventName) {
  // The set absorbs repeats, as when two components of one class report the same event, but the
  // error line is printed each time.
  mRecords[className].obsoleteEvents.insert(eventName);
  ErrorLog::printError("Component %s no longer has event '%s' -- any wires from this event will be deleted\n",
                       className.c_str(), eventName.c_str());
}

void Obsolete::reportMissingProperty(const std::string& className, const std::string& propertyName) {
  mRecords[className].obsoleteProps.insert(propertyName);
  ErrorLog::printError(
      "Component %s no longer has property '%s' -- any wires to or from this property will be deleted\n",
      className.c_str(), propertyName.c_str());
}

const ObsoleteRecord* Obsolete::find(const std::string& className) const {
  // Looking up with find rather than indexing keeps a mere question from creating an empty record,
  // which would make isEmpty() false.
  auto found = mRecords.find(className);
  return found != mRecords.end() ? &found->second : nullptr;
}

void Obsolete::noteStoredComponent(int id, const std::string& className, const std::string& name) {
  mStored[id] = End{className, name};
}

// The loaded component comes first, then the entry noted from the document. The second step
// matters for a class that has gone: its component is not loaded, yet its class name is needed to
// find the record. An ID known to neither, say 12, gives "CantFind12" as both class and name.
Obsolete::End Obsolete::describeEnd(const LogicalWire& wire, int id) const {
  const WiringState* parent = wire.getParent();
  if (const ComponentProxy* proxy = parent != nullptr ? parent->getProxyByID(id) : nullptr) {
    return End{proxy->getClassName(), proxy->getName()};
  }
  auto stored = mStored.find(id);
  if (stored != mStored.end()) return stored->second;
  const std::string lost = "CantFind" + std::to_string(id);
  return End{lost, lost};
}

// The source end is judged before the destination and the first reason found ends the check, so a
// wire with several faults is reported once.
bool Obsolete::checkWire(const LogicalWire& wire) const {
  if (mRecords.empty()) return true;
  const End source = describeEnd(wire, wire.getSourceCompID());
  const End dest = describeEnd(wire, wire.getDestCompID());
  if (const ObsoleteRecord* record = find(source.className)) {
    if (!record->componentFound) return dropWire(wire, source, dest, Reason::Component, source.className, "");
    if (record->obsoleteEvents.count(wire.getSourceEvent()) != 0) {
      return dropWire(wire, source, dest, Reason::Event, source.className, wire.getSourceEvent());
    }
    // Only a copy wire reads its source property, so a lost one does not condemn a set wire. The
    // destination property below counts for every type.
    if (wire.getWireType() == LogicalWire::kCopy && record->obsoleteProps.count(wire.getSourceProp()) != 0) {
      return dropWire(wire, source, dest, Reason::Property, source.className, wire.getSourceProp());
    }
  }
  if (const ObsoleteRecord* record = find(dest.className)) {
    if (!record->componentFound) return dropWire(wire, source, dest, Reason::Component, dest.className, "");
    if (record->obsoleteProps.count(wire.getDestProp()) != 0) {
      return dropWire(wire, source, dest, Reason::Property, dest.className, wire.getDestProp());
    }
  }
  return true;
}

bool Obsolete::dropWire(const LogicalWire& wire, const End& sourceEnd, const End& destEnd, Reason reason,
                        const std::string& className, const std::string& part) const {
  const std::string& wireName = wire.getName();
  const std::string& sourceName = sourceEnd.name;
  const std::string& destName = destEnd.name;
  const char* source = sourceName.c_str();
  const char* event = wire.getSourceEvent().c_str();
  const char* dest = destName.c_str();
  const char* prop = wire.getDestProp().c_str();
  switch (reason) {
    case Reason::Component:
      ErrorLog::printError("Wire %s from %s.%s to %s.%s deleted because component %s is obsolete\n", wireName.c_str(),
                           source, event, dest, prop, className.c_str());
      break;
    case Reason::Event:
      ErrorLog::printError("Wire %s from %s.%s to %s.%s deleted because component %s's event %s is obsolete\n",
                           wireName.c_str(), source, event, dest, prop, className.c_str(), part.c_str());
      break;
    case Reason::Property:
      ErrorLog::printError("Wire %s from %s.%s to %s.%s deleted because component %s's property %s is obsolete\n",
                           wireName.c_str(), source, event, dest, prop, className.c_str(), part.c_str());
      break;
  }
  // The order must follow the Reason enumerators, whose values index this array: Reason::Event is
  // 1 and picks "OBSOLETE_EVENT".
  const char* keys[] = {"OBSOLETE_COMPONENT", "OBSOLETE_EVENT", "OBSOLETE_PROP"};
  const int index = static_cast<int>(reason);
  // Only a lost property needs the extra badprop argument, as it may be at either end; a lost
  // event is always the source event, already passed as sevent.
  XMsg message = reason == Reason::Property
                     ? XMsg(keys[index], xarg("wire", wireName), xarg("scompname", sourceName),
                            xarg("sevent", wire.getSourceEvent()), xarg("dcompname", destName),
                            xarg("dprop", wire.getDestProp()), xarg("compclass", className), xarg("badprop", part))
                     : XMsg(keys[index], xarg("wire", wireName), xarg("scompname", sourceName),
                            xarg("sevent", wire.getSourceEvent()), xarg("dcompname", destName),
                            xarg("dprop", wire.getDestProp()), xarg("compclass", className));
  // Both events are queued once for each dropped wire.
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, "", "", 0, 0, kConsoleLineFailure,
                                  kDeletedWiresConsoleColour, 0.0f, message.str()));
  EventDispatcher::addEvent(Event(EvHelpSelection, kDeletedWiresHelp, "", 0, 0, 0, 0, 0.0f, kDeletedWiresHelp));
  return false;
}
