#include "vm/VmBuiltins.h"

#include "util/Angles.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "util/Random.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmHeap.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// base^n for n >= 0 by repeated squaring, in extended precision.
long double powerBySquaring(long double base, uint64_t n) {
  long double result = 1.0L;
  while (n != 0) {
    if ((n & 1u) != 0) result *= base;
    base *= base;
    n >>= 1;
  }
  return result;
}

uint64_t magnitude(int64_t n) { return n < 0 ? 0u - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// The parts of a text the string built-ins answer, as start and count
// within it: left, right and the two mid take the text where it lies, and
// only the part they answer is copied.
struct Part {
  size_t start;
  size_t count;
};

Part whole(std::string_view s) { return Part{0, s.size()}; }

Part left(std::string_view s, int32_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (n < 0 || n >= length) return whole(s);
  return Part{0, static_cast<size_t>(n)};
}

Part right(std::string_view s, int32_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  // A negative count is taken like one above the length.
  if (n < 0 || n > length) return whole(s);
  return Part{static_cast<size_t>(length - n), static_cast<size_t>(n)};
}

Part mid2(std::string_view s, int32_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (n <= 1) return whole(s);
  const int64_t start = static_cast<int64_t>(n) - 1;
  if (start >= length) return Part{0, 0};
  return Part{static_cast<size_t>(start), static_cast<size_t>(length - start)};
}

Part mid3(std::string_view s, int32_t n, int32_t m) {
  const int64_t length = static_cast<int64_t>(s.size());
  int64_t start = static_cast<int64_t>(n) - 1;
  if (start < 0) start = 0;
  const int64_t count = m < 0 ? 0 : m;
  if (start > length) return Part{0, 0};
  return Part{static_cast<size_t>(start), static_cast<size_t>(count < length - start ? count : length - start)};
}

int32_t instr(std::string_view s, std::string_view t, int32_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (n < 0 || n >= length) return 0;
  if (t.empty()) return n == 0 ? 1 : n;
  const size_t start = n == 0 ? 0 : static_cast<size_t>(n - 1);
  const size_t found = s.find(t, start);
  return found == std::string_view::npos ? 0 : static_cast<int32_t>(found + 1);
}

int32_t asc(std::string_view s) { return s.empty() ? 0 : static_cast<int32_t>(static_cast<signed char>(s[0])); }

// The text of a string of a live machine whose block its heap knows, read
// where it lies (valid while a count of the block is held); false for
// every other value, which the built-in's own pops then report as they do.
bool textInPlace(const VmData& value, std::string_view& text) {
  if (!value.isa(VMSTRING) || value.getPayload() == 0) return false;
  VirtualMachine* owner = value.findVM();
  VmHeap::StringBlock block;
  if (owner == nullptr || !owner->getHeap().findString(value.getReference(), block)) return false;
  text = std::string_view(block.bytes, VmHeap::textLength(block));
  return true;
}

// The arguments of a string built-in where its pops could neither report
// nor raise: the strings on top, each read in place, then the integers
// below them; false, nothing read, anywhere else.
bool argumentsInPlace(const OperandStack& stack, std::string_view* texts, int32_t strings, int32_t integers) {
  if (stack.depth() < strings + integers) return false;
  const VmData* const top = stack.end();
  for (int32_t i = 0; i < strings; ++i) {
    if (!textInPlace(top[-1 - i], texts[i])) return false;
  }
  for (int32_t i = strings; i < strings + integers; ++i) {
    if (!top[-1 - i].isa(VMINT)) return false;
  }
  return true;
}

// The integer argument at that depth, checked by argumentsInPlace.
int32_t integerAt(const OperandStack& stack, int32_t depth) { return stack.end()[-1 - depth].getPayload(); }

// The part of the string on top, its integer arguments below it, pushed
// as a new string, the arguments gone in the order the pops take them. A
// string that is the block's last holder is freed before the new one is
// made, as when the text was taken off as a copy: its part is copied
// first.
void pushPart(StackOps& ops, std::string_view part, int32_t integers) {
  const VmData& string = ops.getOperandStack().end()[-1];
  VmHeap& heap = string.findVM()->getHeap();
  if (!heap.getPool().isLastReference(string.getReference())) {
    for (int32_t i = 0; i <= integers; ++i) ops.discard();
    ops.pushString(part.data(), part.size());
    return;
  }
  const std::string copy(part);
  for (int32_t i = 0; i <= integers; ++i) ops.discard();
  ops.pushString(copy);
}

// The part of a text taken off as a copy.
std::string partOf(const std::string& s, Part part) { return s.substr(part.start, part.count); }

std::string chr(int32_t n) {
  const char code = static_cast<char>(n & 0xFF);
  return code == '\0' ? std::string() : std::string(1, code);
}

std::string str(float f) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
  return buffer;
}

int32_t toInt(float f) {
  constexpr float kLimit = 2147483648.0f;  // 2^31
  if (!(f >= -kLimit && f < kLimit)) return kIntMin;  // NaN too
  return static_cast<int32_t>(f);
}

float frac(float f) {
  double whole = 0.0;
  return static_cast<float>(std::modf(static_cast<double>(f), &whole));
}

float sinDegrees(float f) { return static_cast<float>(std::sin(static_cast<double>(math::degToRad(f)))); }
float cosDegrees(float f) { return static_cast<float>(std::cos(static_cast<double>(math::degToRad(f)))); }
float tanDegrees(float f) { return static_cast<float>(std::tan(static_cast<double>(math::degToRad(f)))); }
float atnDegrees(float f) { return math::radToDeg(static_cast<float>(std::atan(static_cast<double>(f)))); }

float squareRoot(float f) {
  if (f < 0.0f) return 0.0f;
  return static_cast<float>(std::sqrt(static_cast<double>(f)));
}

int32_t randomBelow(int32_t n) {
  const double r = static_cast<double>(Random::getInstance()->nextFloat());
  int32_t result = static_cast<int32_t>(std::trunc(r * n));
  // The generator's two highest states round to 1.0; the result still
  // stays short of n.
  if (result == n && n != 0) result = n > 0 ? n - 1 : n + 1;
  return result;
}

// Only damaged byte code calls an unknown number or the positive power with
// an exponent below 1 (the compiler calls it for positive constants only):
// the call raises a VM error, which ends the run, in place of a failed
// assertion, which would end the game.
[[noreturn]] void refuseCall(int line, const char* condition) {
  ErrorLog::printTraceStack();
  throw VmInternalError("VMBuiltins", line, condition);
}

}  // namespace

float VmBuiltins::integerPower(float base, int64_t exponent) {
  if (exponent == 0) return 1.0f;
  if (exponent > 0) return static_cast<float>(powerBySquaring(base, magnitude(exponent)));
  if (base == 0.0f) return 0.0f;
  return static_cast<float>(1.0L / powerBySquaring(base, magnitude(exponent)));
}

float VmBuiltins::floatPower(float base, float exponent) {
  double x = base;
  const double y = exponent;
  if (x == 0.0 && y > 0.0) return 0.0f;
  constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63
  if (std::isfinite(y) && std::fabs(y) < kInt64Limit) {
    int64_t k = static_cast<int64_t>(y);
    if (static_cast<double>(k) == y) {
      if (k == 0) return 1.0f;
      if (k < 0) {
        x = 1.0 / x;
        k = -k;
      }
      return static_cast<float>(static_cast<double>(powerBySquaring(x, static_cast<uint64_t>(k))));
    }
  }
  return static_cast<float>(std::exp2(y * std::log2(x)));
}

float VmBuiltins::angle(float x, float y) {
  const float len = static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
  double a = 0.0;
  if (len >= 0.0001f) {
    const double c = static_cast<double>(x) / len;
    const double s = 1.0 - c * c;
    a = static_cast<float>(std::atan2(std::sqrt(s > 0.0 ? s : 0.0), c));
  }
  if (!(y >= 0.0f)) a = static_cast<float>(math::kTwoPi - a);
  double d = math::radToDeg(static_cast<float>(a));
  d = d - 360.0 * std::trunc(d * 0.0027777778);
  if (!(d <= 180.0)) d -= 360.0;
  return static_cast<float>(d);
}

float VmBuiltins::clamp(float v, float a, float b) {
  float lo = b;
  float hi = a;
  if (!std::isnan(a) && !std::isnan(b)) {
    lo = a < b ? a : b;
    hi = a < b ? b : a;
  }
  if (!(v >= lo)) v = lo;
  if (!(hi >= v)) v = hi;
  return v;
}

float VmBuiltins::wrap(float v, float a, float b) {
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  if (hi == lo) return hi;
  const float r = hi - lo;
  // A value many ranges away is first brought near the range in one step,
  // so no value, however far, takes long.
  constexpr double kNearRanges = 1024.0;
  if (std::fabs(static_cast<double>(v) - lo) > kNearRanges * r) {
    double d = std::fmod(static_cast<double>(v) - lo, static_cast<double>(r));
    if (d < 0.0) d += r;
    // From above, a whole number of ranges lands on hi, as the walk does.
    v = (d == 0.0 && v > hi) ? hi : static_cast<float>(lo + d);
  }
  // Each step must move the value; one that no longer does ends the walk.
  for (float previous = v; v < lo; previous = v) {
    v += r;
    if (v == previous) break;
  }
  for (float previous = v; v > hi; previous = v) {
    v -= r;
    if (v == previous) break;
  }
  return v;
}

bool VmBuiltins::partInPlace(const OperandStack& stack, int32_t number, std::string_view& part, int32_t& integers) {
  std::string_view text;
  integers = number == BI_MID3 ? 2 : 1;
  if (number < BI_LEFT || number > BI_MID3 || !argumentsInPlace(stack, &text, 1, integers)) return false;
  Part taken;
  switch (number) {
    case BI_LEFT: taken = left(text, integerAt(stack, 1)); break;
    case BI_RIGHT: taken = right(text, integerAt(stack, 1)); break;
    case BI_MID2: taken = mid2(text, integerAt(stack, 1)); break;
    default: taken = mid3(text, integerAt(stack, 1), integerAt(stack, 2)); break;
  }
  part = text.substr(taken.start, taken.count);
  return true;
}

bool VmBuiltins::readText(int32_t number, std::string_view text, int32_t& answer) {
  if (number == BI_ASC) {
    answer = asc(text);
  } else if (number == BI_LEN) {
    answer = static_cast<int32_t>(text.size());
  } else {
    return false;
  }
  return true;
}

void VmBuiltins::callBuiltin(VirtualMachine& vm, int32_t number) {
  StackOps& ops = vm.getStackOps();
  const OperandStack& stack = ops.getOperandStack();
  std::string_view part;
  int32_t integers = 0;
  switch (number) {
    case BI_LEFT: {
      if (partInPlace(stack, number, part, integers)) return pushPart(ops, part, integers);
      const std::string s = ops.popString();
      ops.pushString(partOf(s, left(s, ops.popInt())));
      return;
    }
    case BI_RIGHT: {
      if (partInPlace(stack, number, part, integers)) return pushPart(ops, part, integers);
      const std::string s = ops.popString();
      ops.pushString(partOf(s, right(s, ops.popInt())));
      return;
    }
    case BI_MID2: {
      if (partInPlace(stack, number, part, integers)) return pushPart(ops, part, integers);
      const std::string s = ops.popString();
      ops.pushString(partOf(s, mid2(s, ops.popInt())));
      return;
    }
    case BI_MID3: {
      if (partInPlace(stack, number, part, integers)) return pushPart(ops, part, integers);
      const std::string s = ops.popString();
      const int32_t n = ops.popInt();
      ops.pushString(partOf(s, mid3(s, n, ops.popInt())));
      return;
    }
    case BI_LEN: {
      std::string_view text;
      if (argumentsInPlace(stack, &text, 1, 0)) {
        ops.discard();
        ops.pushInt(static_cast<int32_t>(text.size()));
        return;
      }
      ops.pushInt(static_cast<int32_t>(ops.popString().size()));
      return;
    }
    case BI_INSTR: {
      std::string_view texts[2];
      if (argumentsInPlace(stack, texts, 2, 1)) {
        // Read before the two strings go, the first one first.
        const int32_t found = instr(texts[0], texts[1], integerAt(stack, 2));
        ops.discard();
        ops.discard();
        ops.discard();
        ops.pushInt(found);
        return;
      }
      const std::string s = ops.popString();
      const std::string t = ops.popString();
      ops.pushInt(instr(s, t, ops.popInt()));
      return;
    }
    case BI_CHR:
      ops.pushString(chr(ops.popInt()));
      return;
    case BI_ASC: {
      std::string_view text;
      if (argumentsInPlace(stack, &text, 1, 0)) {
        const int32_t code = asc(text);
        ops.discard();
        ops.pushInt(code);
        return;
      }
      ops.pushInt(asc(ops.popString()));
      return;
    }
    case BI_VAL:
      ops.pushFloat(static_cast<float>(std::strtod(ops.popString().c_str(), nullptr)));
      return;
    case BI_STR:
      ops.pushString(str(ops.popFloat()));
      return;
    case BI_INT:
      ops.pushInt(toInt(ops.popFloat()));
      return;
    case BI_FRAC:
      ops.pushFloat(frac(ops.popFloat()));
      return;
    case BI_SIN:
      ops.pushFloat(sinDegrees(ops.popFloat()));
      return;
    case BI_COS:
      ops.pushFloat(cosDegrees(ops.popFloat()));
      return;
    case BI_TAN:
      ops.pushFloat(tanDegrees(ops.popFloat()));
      return;
    case BI_ATN:
      ops.pushFloat(atnDegrees(ops.popFloat()));
      return;
    case BI_ANGLE: {
      const float x = ops.popFloat();
      ops.pushFloat(angle(x, ops.popFloat()));
      return;
    }
    case FLOAT_EXP_POS_INT: {
      const int32_t exp = ops.popInt();
      const float base = ops.popFloat();
      if (!(exp > 0)) refuseCall(__LINE__, "exp > 0");
      ops.pushFloat(integerPower(base, exp));
      return;
    }
    case FLOAT_EXP_INT: {
      const int32_t exp = ops.popInt();
      ops.pushFloat(integerPower(ops.popFloat(), exp));
      return;
    }
    case FLOAT_EXP_FLOAT: {
      const float exp = ops.popFloat();
      ops.pushFloat(floatPower(ops.popFloat(), exp));
      return;
    }
    case BI_ABS:
      ops.pushFloat(std::fabs(ops.popFloat()));
      return;
    case BI_SQRT:
      ops.pushFloat(squareRoot(ops.popFloat()));
      return;
    case BI_RAND:
      ops.pushInt(randomBelow(ops.popInt()));
      return;
    case BI_CLAMP: {
      const float v = ops.popFloat();
      const float a = ops.popFloat();
      ops.pushFloat(clamp(v, a, ops.popFloat()));
      return;
    }
    case BI_WRAP: {
      const float v = ops.popFloat();
      const float a = ops.popFloat();
      ops.pushFloat(wrap(v, a, ops.popFloat()));
      return;
    }
    default:
      refuseCall(__LINE__, "0 == \"INVALID BUILTIN CALL\"");
  }
}
