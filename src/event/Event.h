#ifndef QV_EVENT_EVENT_H
#define QV_EVENT_EVENT_H

#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>

// The record in which everything that happens to the user interface
// travels: key presses, mouse buttons and motion, GUI actions, game-flow
// requests. A plain value, copied freely; the dispatcher queues copies.
//
// `mod` holds the modifier bits below; 0 means "not stamped" and is replaced
// by the current keyboard modifiers when the event is queued or dispatched.
// `mask` selects the bits of `mod` that take part in comparisons: key events
// carry -1 (all bits), nearly every other event 0. `time` is the due time in
// game-clock milliseconds, -1 for "not stamped".
struct Event {
  static constexpr int32_t kModShift = 1;
  static constexpr int32_t kModCapsLock = 2;
  static constexpr int32_t kModAlt = 4;
  static constexpr int32_t kModControl = 8;
  static constexpr int32_t kModNumLock = 16;
  static constexpr int32_t kMaskAll = -1;
  static constexpr int32_t kNoTime = -1;

  Event() = default;
  // Every field, in this order; the defaults are the values that stand for
  // a field the event does not use.
  explicit Event(int32_t type, const std::string& sender = std::string(),
                 const std::string& target = std::string(), int32_t x = 0, int32_t y = 0, int32_t mod = 0,
                 int32_t i = 0, float f = 0.0f, const std::string& s = std::string(), int32_t mask = 0,
                 int32_t time = kNoTime);

  // Field by field; `mod` only under the common mask (mask & other.mask).
  bool operator==(const Event& other) const;
  bool operator!=(const Event& other) const { return !(*this == other); }
  // The key order of key tables: type, x, y, i, f, s, sender, target, then
  // `mod` under the common mask, then time.
  bool operator<(const Event& other) const;

  // "[Event: KeyPress,mod(0x8),mask(0xffffffff),i(0x11a)]" and the like.
  std::ostream& print(std::ostream& out) const;
  std::string toString() const;

  int32_t type = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t mod = 0;
  int32_t mask = 0;
  int32_t time = kNoTime;
  std::string sender;
  std::string target;
  int32_t i = 0;
  float f = 0.0f;
  std::string s;
};

// The events one event-map binding triggers, in order; also what the
// dispatcher queues at once.
using EventContainer = std::list<Event>;

#endif
