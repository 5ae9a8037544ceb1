// The text built-ins.
#include "template/BuiltinTable.h"

#include "template/BuiltinArguments.h"
#include "template/ErrorReport.h"
#include "template/Lexer.h"
#include "template/ValueStack.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kint {

namespace {

// Null-terminated parameter names, in the order the built-in declares them; the lookups below use
// the same spellings.
const char* const kStringParameter[] = {"string", nullptr};
const char* const kTrimParameters[] = {"string", "pad", nullptr};
const char* const kPadParameters[] = {"string", "width", "pad", nullptr};
const char* const kSubstrParameters[] = {"string", "start", "len", nullptr};
const char* const kFindParameters[] = {"search", "sought", "start", nullptr};
const char* const kLengthParameter[] = {"length", nullptr};
const char* const kVarParameter[] = {"var", nullptr};

// An exclusive limit: names of up to 19 characters are looked up.
constexpr size_t kMaxEnvironmentName = 20;

// Passes the length along with the bytes, so zero bytes inside the text survive.
void pushText(const std::string& text) {
  push(makeString(text.size(), text.data()));
}

// The pad argument: one blank when missing or empty.
std::string padText(const BuiltinArguments& arguments) {
  TextValue pad(arguments.value("pad"));
  return pad.size() != 0 ? pad.str() : std::string(" ");
}

// A width or length argument; a negative one gives an empty result.
size_t sizeArgument(const BuiltinArguments& arguments, const char* name) {
  int32_t value = arguments.integer(name);
  return value > 0 ? static_cast<size_t>(value) : 0;
}

// Shared body of the two case built-ins. A value that isn't a string, such as an integer, is
// pushed back as it came, keeping its kind.
template <typename Map>
void mapCase(Map map) {
  BuiltinArguments arguments(kStringParameter);
  Object* string = arguments.value("string");
  if (kindOf(string) != KindString) {
    push(string);
    return;
  }
  // A null byte pointer must not reach the std::string constructor; the empty literal replaces it,
  // which relies on the length being 0 in that case.
  std::string text(string->mB.mBytes != nullptr ? string->mB.mBytes : "", string->mA.mLength);
  // The C case functions are defined only for unsigned char values and EOF, so a byte above 127
  // must not arrive as a negative char.
  for (char& c : text) c = static_cast<char>(map(static_cast<unsigned char>(c)));
  pushText(text);
}

void pushFilled(char fill) {
  BuiltinArguments arguments(kLengthParameter);
  push(makeFilledString(sizeArgument(arguments, "length"), fill));
}

}  // namespace

void builtinUpper() {
  mapCase([](unsigned char c) { return std::toupper(c); });
}

void builtinLower() {
  mapCase([](unsigned char c) { return std::tolower(c); });
}

void builtinTrim() {
  BuiltinArguments arguments(kTrimParameters);
  Object* string = arguments.value("string");
  if (kindOf(string) != KindString) {
    push(string);
    return;
  }
  std::string pad = padText(arguments);
  std::string text = TextValue(string).str();
  // Removes whole copies of the pad only: with pad "ab", "xabab" becomes "x" but "xb" stays. The
  // loop ends because padText never gives an empty pad.
  while (text.size() >= pad.size() && text.compare(text.size() - pad.size(), pad.size(), pad) == 0) {
    text.erase(text.size() - pad.size());
  }
  pushText(text);
}

void builtinUnquote() {
  BuiltinArguments arguments(kStringParameter);
  Object* string = arguments.value("string");
  if (kindOf(string) != KindString) {
    push(string);
    return;
  }
  std::string text = TextValue(string).str();
  text.resize(std::strlen(text.c_str()));  // the text ends at its first zero byte
  unquoteText(&text[0]);
  // The text was changed in place, so its length is taken afresh from the terminating zero byte.
  pushText(text.c_str());
}

void builtinLeft() {
  BuiltinArguments arguments(kPadParameters);
  TextValue text(arguments.value("string"));
  size_t width = sizeArgument(arguments, "width");
  // Text that is long enough is cut to its first width characters, and no pad is needed.
  if (text.size() >= width) {
    pushText(std::string(text.data(), width));
    return;
  }
  // The text, then the pad repeated up to the width, so that the pad's
  // last character ends the result.
  std::string pad = padText(arguments);
  size_t missing = width - text.size();
  // The pad starts partway through so that it ends on its last character: "abc" to width 8 with
  // pad "12" has 5 missing and part 1, which gives "abc21212".
  size_t part = missing % pad.size();
  Object* result = makeFilledString(width, ' ');
  if (text.size() != 0) std::memcpy(result->mB.mBytes, text.data(), text.size());
  for (size_t i = 0; i < missing; ++i) result->mB.mBytes[text.size() + i] = pad[(pad.size() - part + i) % pad.size()];
  push(result);
}

void builtinRight() {
  BuiltinArguments arguments(kPadParameters);
  Object* string = arguments.value("string");
  TextValue value(string);
  size_t width = sizeArgument(arguments, "width");
  // The cut keeps the last width characters, so a minus sign can be lost: -123 to width 2 gives
  // "23".
  if (value.size() >= width) {
    pushText(std::string(value.data() + value.size() - width, width));
    return;
  }
  std::string text = value.str();
  // Only a real integer has its sign moved; a string that starts with "-" is padded like other
  // text.
  bool negative = kindOf(string) == KindInteger && !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  // The pad repeated from its first character, then the text; a minus
  // sign moves to the front.
  std::string pad = padText(arguments);
  // Counted after the sign is removed, which leaves a pad position for it: -5 to width 5 with pad
  // "0" has 4 missing, fills to "00005" and ends as "-0005".
  size_t missing = width - text.size();
  Object* result = makeFilledString(width, ' ');
  for (size_t i = 0; i < missing; ++i) result->mB.mBytes[i] = pad[i % pad.size()];
  if (!text.empty()) std::memcpy(result->mB.mBytes + missing, text.data(), text.size());
  if (negative) result->mB.mBytes[0] = '-';
  push(result);
}

void builtinSubstr() {
  BuiltinArguments arguments(kSubstrParameters);
  TextValue text(arguments.value("string"));
  int32_t start = arguments.integer("start");
  // Positions count from 1, and a smaller start is treated as 1, which also keeps the subtraction
  // below from going negative.
  if (start < 1) start = 1;
  size_t from = static_cast<size_t>(start) - 1;
  if (from >= text.size()) {
    pushText("");
    return;
  }
  size_t length = text.size() - from;
  if (arguments.has("len")) {
    int32_t len = arguments.integer("len");
    // Limited to what is left of the text: "abcdef" from 3 for 2 gives "cd", and for 99 gives
    // "cdef". A zero or negative length gives an empty string.
    length = len <= 0 ? 0 : std::min(length, static_cast<size_t>(len));
  }
  pushText(std::string(text.data() + from, length));
}

void builtinFind() {
  BuiltinArguments arguments(kFindParameters);
  TextValue search(arguments.value("search"));
  TextValue sought(arguments.value("sought"));
  int32_t start = arguments.integer("start");
  if (start < 1) start = 1;
  size_t from = static_cast<size_t>(start) - 1;
  // The first test must come before the subtraction, which would wrap around in unsigned
  // arithmetic if the start lay beyond the end.
  if (from > search.size() || sought.size() > search.size() - from) {
    push(nullptr);
    return;
  }
  // The result is a position in the whole text, not counted from the start: "an" in "banana" from
  // 3 matches at index 3 and gives 4. An empty sought text matches at once at the start position.
  for (size_t i = from; i + sought.size() <= search.size(); ++i) {
    if (std::memcmp(search.data() + i, sought.data(), sought.size()) == 0) {
      push(makeInteger(static_cast<int32_t>(i + 1)));
      return;
    }
  }
  push(nullptr);
}

void builtinSpaces() {
  pushFilled(' ');
}

void builtinZeroes() {
  pushFilled('0');
}

// Gives zero bytes, which the string's separate length keeps countable.
void builtinLow() {
  pushFilled('\0');
}

void builtinHigh() {
  pushFilled('\xff');
}

void builtinGetenv() {
  BuiltinArguments arguments(kVarParameter);
  std::string name = TextValue(arguments.value("var")).str();
  // A name with a zero byte is refused, because getenv would see only the part before it and could
  // answer for another variable. An unset variable and a refused name both give nil.
  const char* value = name.size() < kMaxEnvironmentName && name.find('\0') == std::string::npos
                          ? std::getenv(name.c_str())
                          : nullptr;
  push(value != nullptr ? makeCString(value) : nullptr);
}

}  // namespace kint
