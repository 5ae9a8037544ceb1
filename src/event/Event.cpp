#include "event/Event.h"

#include "event/EventTypes.h"

#include <ostream>
#include <sstream>

namespace {

// -1 for a < b, 1 for a > b, 0 when equal.
template <class T>
int compareValues(const T& a, const T& b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

// Bytes compared as unsigned; over the common length, then the shorter first.
int compareText(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Hexadecimal, lower case, unpadded; a negative value as its 32 bits.
void writeHex(std::ostream& out, int32_t value) {
  out << std::hex << static_cast<uint32_t>(value) << std::dec;
}

}  // namespace

Event::Event(int32_t type, const std::string& sender, const std::string& target, int32_t x, int32_t y,
             int32_t mod, int32_t i, float f, const std::string& s, int32_t mask, int32_t time)
    : type(type), x(x), y(y), mod(mod), mask(mask), time(time), sender(sender), target(target), i(i), f(f),
      s(s) {}

bool Event::operator==(const Event& other) const {
  const int32_t common = mask & other.mask;
  return type == other.type && x == other.x && y == other.y && (mod & common) == (other.mod & common) &&
         time == other.time && sender == other.sender && target == other.target && i == other.i &&
         f == other.f && s == other.s;
}

bool Event::operator<(const Event& other) const {
  const int32_t common = mask & other.mask;
  int c = compareValues(type, other.type);
  if (c == 0) c = compareValues(x, other.x);
  if (c == 0) c = compareValues(y, other.y);
  if (c == 0) c = compareValues(i, other.i);
  if (c == 0) c = compareValues(f, other.f);  // an unordered pair counts as equal here
  if (c == 0) c = compareText(s, other.s);
  if (c == 0) c = compareText(sender, other.sender);
  if (c == 0) c = compareText(target, other.target);
  if (c == 0) c = compareValues(mod & common, other.mod & common);
  if (c == 0) c = compareValues(time, other.time);
  return c < 0;
}

std::ostream& Event::print(std::ostream& out) const {
  // Written through a private stream so the caller's format flags neither
  // change this text nor are changed by it.
  std::ostringstream text;
  text << "[Event: " << eventTypeName(type);
  if (x != 0 || y != 0) text << ",x(" << x << "),y(" << y << ")";
  if (mod != 0) {
    text << ",mod(0x";
    writeHex(text, mod);
    text << ")";
  }
  if (mask != 0) {
    text << ",mask(0x";
    writeHex(text, mask);
    text << ")";
  }
  if (time != kNoTime) text << ",time(" << time << ")";
  if (!sender.empty()) text << ",sender(" << sender << ")";
  if (!target.empty()) text << ",target(" << target << ")";
  if (i != 0) {
    text << ",i(0x";
    writeHex(text, i);
    text << ")";
  }
  if (f != 0.0f) text << ",f(" << f << ")";
  if (!s.empty()) text << ",s(" << s << ")";
  text << "]";
  return out << text.str();
}

std::string Event::toString() const {
  std::ostringstream text;
  print(text);
  return text.str();
}
