#ifndef QV_EVENT_EVENTMAP_H
#define QV_EVENT_EVENTMAP_H

#include "event/EventHandler.h"
#include "event/KeyTable.h"

#include <string>

namespace event {

// Translates events into other events through its key table. Installed in
// the dispatcher, it is offered every delivered event before any handler;
// for an event that matches a pattern it posts the bound events. It never
// takes an event, so the handlers see every one.
class EventMap : public EventHandler {
public:
  EventMap() = default;
  explicit EventMap(const KeyTable& table);
  // Reads the bindings of a map file (ParseEMap::load).
  explicit EventMap(const std::string& mapFileName);

  bool handleEvent(Event& event) override;

  KeyTable& getKeyTable() { return mKeyTable; }
  const KeyTable& getKeyTable() const { return mKeyTable; }
  void setKeyTable(const KeyTable& table) { mKeyTable = table; }

  bool operator==(const EventMap& other) const { return mKeyTable == other.mKeyTable; }
  bool operator!=(const EventMap& other) const { return mKeyTable != other.mKeyTable; }
  bool operator<(const EventMap& other) const { return mKeyTable < other.mKeyTable; }

  // "EventMap Object, KeyTable: KeyTable, number of elements N".
  std::string describe() const;

private:
  KeyTable mKeyTable;
};

}  // namespace event

#endif
