/*
 * Keeps pattern events in a sorted map, each with the events it triggers, and compares and
 * describes whole tables. Lookups and comparisons rest on the ordering of Event.
 */
#include "event/KeyTable.h"

#include <algorithm>
#include <ostream>

KeyTable::KeyTable(const std::vector<Event>& patterns, const std::vector<EventContainer>& containers) {
  const size_t count = std::min(patterns.size(), containers.size());
  for (size_t k = 0; k < count; ++k) insert(patterns[k], containers[k]);
}

void KeyTable::insert(const Event& pattern, const EventContainer& container) {
  mBindings[pattern] = container;
}

bool KeyTable::contains(const Event& event) const { return mBindings.find(event) != mBindings.end(); }

const EventContainer& KeyTable::lookup(const Event& event) const {
  // Static, so the reference returned for an unbound event stays valid after the call.
  static const EventContainer kNothingBound;
  const auto found = mBindings.find(event);
  return found == mBindings.end() ? kNothingBound : found->second;
}

bool KeyTable::operator==(const KeyTable& other) const {
  if (mBindings.size() != other.mBindings.size()) return false;
  // Both maps are sorted by the same order, so they can be walked in step; the size check keeps b
  // from running past its end.
  auto b = other.mBindings.begin();
  for (auto a = mBindings.begin(); a != mBindings.end(); ++a, ++b) {
    if (a->first != b->first || a->second != b->second) return false;
  }
  return true;
}

bool KeyTable::operator<(const KeyTable& other) const {
  return std::lexicographical_compare(
      mBindings.begin(), mBindings.end(), other.mBindings.begin(), other.mBindings.end(),
      [](const Bindings::value_type& a, const Bindings::value_type& b) {
        // The pattern decides first, and the containers count only when neither pattern is less. A
        // table that is a leading part of another sorts before it.
        if (a.first < b.first) return true;
        if (b.first < a.first) return false;
        return a.second < b.second;
      });
}

std::string KeyTable::describe() const { return "KeyTable, number of elements " + std::to_string(size()); }

std::ostream& operator<<(std::ostream& out, const KeyTable& table) { return out << table.describe(); }
