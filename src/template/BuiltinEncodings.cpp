// The binary, packed-decimal and zoned-decimal built-ins.
#include "template/BuiltinTable.h"

#include "template/BuiltinArguments.h"
#include "template/ErrorReport.h"
#include "template/ValueStack.h"

#include <algorithm>
#include <string>

namespace kint {

namespace {

const char* const kBinParameters[] = {"value", "length", nullptr};
const char* const kUnbinParameters[] = {"value", nullptr};
const char* const kEncodeParameters[] = {"value", "length", "scale", nullptr};
const char* const kDecodeParameters[] = {"value", "scale", nullptr};

// Used when no length is passed; an explicit 0 gives an empty string instead.
constexpr size_t kDefaultBinLength = 2;
constexpr size_t kMaxZoneLength = 30;
// Packed signs sit in the low half of the last byte: 12 for plus, 13 for minus.
constexpr unsigned kPositiveSign = 12;
constexpr unsigned kNegativeSign = 13;
// Zoned signs sit in the high half of the last byte. 3 is what the ASCII digits already have, so
// positive numbers stay plain text.
constexpr unsigned kZonePositive = 3;
constexpr unsigned kZoneNegative = 2;

void pushBytes(const std::string& bytes) {
  push(makeString(bytes.size(), bytes.data()));
}

// The magnitude of a 32-bit value, also of the most negative one.
uint32_t magnitude(int32_t value) {
  // Subtracting as unsigned avoids the overflow of negating -2147483648, which yields 2147483648
  // here.
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

size_t nonNegative(int32_t value) {
  return value > 0 ? static_cast<size_t>(value) : 0;
}

unsigned char byteAt(const TextValue& text, size_t i) {
  // Without the cast, bytes from 0x80 up could turn negative and spoil the shifts and comparisons.
  return static_cast<unsigned char>(text.data()[i]);
}

int32_t signedResult(uint32_t digits, bool negative) {
  // Arithmetic is modulo 2^32, so 2147483648 with a minus sign comes back as -2147483648.
  return static_cast<int32_t>(negative ? 0u - digits : digits);
}

}  // namespace

// Writes the value's low bytes, most significant first: 258 becomes 01 02 at the default length
// and 02 at length 1.
void builtinBin() {
  BuiltinArguments arguments(kBinParameters);
  uint32_t value = static_cast<uint32_t>(arguments.integer("value"));
  size_t length = arguments.has("length") ? nonNegative(arguments.integer("length")) : kDefaultBinLength;
  std::string bytes(length, '\0');
  // A 32-bit value has four bytes to give; the limit also keeps the shift below 32. Leading bytes
  // beyond these stay zero.
  size_t significant = std::min<size_t>(length, 4);
  for (size_t i = 0; i < significant; ++i) {
    bytes[length - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  pushBytes(bytes);
}

void builtinUnbin() {
  BuiltinArguments arguments(kUnbinParameters);
  TextValue text(arguments.value("value"));
  // Only the last four bytes count. FF FF FF FF reads as -1, but FF FF as 65535, since shorter
  // strings aren't sign-extended; an empty one gives 0.
  size_t start = text.size() > 4 ? text.size() - 4 : 0;
  uint32_t value = 0;
  for (size_t i = start; i < text.size(); ++i) value = (value << 8) | byteAt(text, i);
  push(makeInteger(static_cast<int32_t>(value)));
}

// Two digits go into each byte, with the sign in the final half. For -123, length 3 and scale 1
// there are 5 places, the digits become 01230 and the bytes 01 23 0D.
void builtinPack() {
  BuiltinArguments arguments(kEncodeParameters);
  int32_t value = arguments.integer("value");
  size_t length = nonNegative(arguments.integer("length"));
  // Must come before the next step, where 2 * 0 - 1 would wrap around to a huge unsigned count.
  if (length == 0) {
    pushBytes("");
    return;
  }
  size_t places = 2 * length - 1;
  // Scale appends zeros; more than places of them could only push out the value's own digits, so
  // the cap bounds the string.
  size_t scale = std::min(nonNegative(arguments.integer("scale")), places);
  std::string digits = std::to_string(magnitude(value)) + std::string(scale, '0');
  // Digits that don't fit are lost from the left: 12345 in 2 bytes keeps 345.
  if (digits.size() > places) digits.erase(0, digits.size() - places);
  digits.insert(0, places - digits.size(), '0');
  std::string bytes(length, '\0');
  for (size_t i = 0; i < places; ++i) {
    unsigned digit = static_cast<unsigned>(digits[i] - '0');
    bytes[i / 2] = static_cast<char>(bytes[i / 2] | (i % 2 == 0 ? digit << 4 : digit));
  }
  unsigned sign = value < 0 ? kNegativeSign : kPositiveSign;
  bytes[length - 1] = static_cast<char>(bytes[length - 1] | sign);
  pushBytes(bytes);
}

// Reverses builtinPack(): 01 23 0D with scale 1 drops the last of its 5 digits, reads 0123 and
// gives -123.
void builtinUnpack() {
  BuiltinArguments arguments(kDecodeParameters);
  Object* value = arguments.value("value");
  TextValue text(value);
  if (text.size() == 0) executeError("invalid packed number %O", value);
  unsigned sign = byteAt(text, text.size() - 1) & 0x0F;
  if (sign != kPositiveSign && sign != kNegativeSign) executeError("invalid packed number %O", value);
  size_t places = 2 * text.size() - 1;
  size_t scale = std::min(nonNegative(arguments.integer("scale")), places);
  uint32_t result = 0;
  // The scale digits are cut off without rounding.
  for (size_t i = 0; i < places - scale; ++i) {
    unsigned char byte = byteAt(text, i / 2);
    unsigned digit = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    result = result * 10u + digit;
  }
  push(makeInteger(signedResult(result, sign == kNegativeSign)));
}

void builtinZone() {
  BuiltinArguments arguments(kEncodeParameters);
  int32_t value = arguments.integer("value");
  size_t length = std::min(nonNegative(arguments.integer("length")), kMaxZoneLength);
  // Capped at length so that the unsigned subtraction below can't wrap.
  size_t scale = std::min(nonNegative(arguments.integer("scale")), length);
  size_t places = length - scale;
  std::string digits = std::to_string(magnitude(value));
  if (digits.size() > places) digits.erase(0, digits.size() - places);
  std::string text = std::string(places - digits.size(), '0') + digits + std::string(scale, '0');
  // Only the last digit's high half changes: -123 in length 5 gives 0012 and then byte 0x23. The
  // empty test guards back(), which needs a character.
  if (value < 0 && !text.empty()) {
    unsigned char last = static_cast<unsigned char>(text.back());
    text.back() = static_cast<char>((kZoneNegative << 4) | (last & 0x0F));
  }
  pushBytes(text);
}

void builtinUnzone() {
  BuiltinArguments arguments(kDecodeParameters);
  Object* value = arguments.value("value");
  TextValue text(value);
  if (text.size() == 0) executeError("invalid last digit in zoned number %O", value);
  size_t last = text.size() - 1;
  // The last byte is left out because its high half may hold the minus sign, which would fail the
  // digit test.
  for (size_t i = 0; i < last; ++i) {
    if (byteAt(text, i) < '0' || byteAt(text, i) > '9') executeError("invalid digit in zoned number %O", value);
  }
  unsigned lastDigit = byteAt(text, last) & 0x0F;
  unsigned sign = byteAt(text, last) >> 4;
  if (lastDigit > 9) executeError("invalid last digit in zoned number %O", value);
  if (sign != kZonePositive && sign != kZoneNegative) executeError("invalid sign nybble in zoned number %O", value);
  size_t scale = std::min(nonNegative(arguments.integer("scale")), text.size());
  uint32_t result = 0;
  // With a scale above 0 the last digit is dropped from the number, but its sign still counts.
  for (size_t i = 0; i < text.size() - scale; ++i) {
    unsigned digit = i == last ? lastDigit : static_cast<unsigned>(byteAt(text, i) - '0');
    result = result * 10u + digit;
  }
  push(makeInteger(signedResult(result, sign == kZoneNegative)));
}

}  // namespace kint
