#ifndef QV_EVENT_KEYTABLE_H
#define QV_EVENT_KEYTABLE_H

#include "event/Event.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// The bindings of an event map: each pattern event bound to the events it
// triggers. Ordered by Event::operator<, which takes `mod` only under the
// common mask and `time` last, so a pattern stored with time -1 and a mask
// finds every delivered event (time -1) that agrees with it on all fields
// and on the masked modifier bits.
class KeyTable {
public:
  using Bindings = std::map<Event, EventContainer>;

  KeyTable() = default;
  // Binds patterns[k] to containers[k] for k below the shorter length; a
  // repeated pattern keeps the later container.
  KeyTable(const std::vector<Event>& patterns, const std::vector<EventContainer>& containers);

  // Binds the pattern to a copy of the container; an equivalent pattern
  // already bound keeps its place and gets the new container.
  void insert(const Event& pattern, const EventContainer& container);
  bool contains(const Event& event) const;
  // The bound events, or a shared empty container when there is no binding.
  const EventContainer& lookup(const Event& event) const;

  size_t size() const { return mBindings.size(); }
  const Bindings& getBindings() const { return mBindings; }

  bool operator==(const KeyTable& other) const;
  bool operator!=(const KeyTable& other) const { return !(*this == other); }
  bool operator<(const KeyTable& other) const;

  // "KeyTable, number of elements N".
  std::string describe() const;

private:
  Bindings mBindings;
};

std::ostream& operator<<(std::ostream& out, const KeyTable& table);

#endif
