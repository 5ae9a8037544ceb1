/*
 * Writes formatted messages to a stream and, for errors, leaves the current work afterwards. The
 * error and warning functions put a head on the error stream, with a source position for compile
 * messages, then pass the format and its typed arguments to formatMessage. That function scans the
 * format once, copies plain text through and hands printf conversions to formatConversion.
 * Arguments are consumed in order through one running index. The line is flushed before control
 * leaves, so the text is out before the caller is abandoned.
 */
#include "template/ErrorReport.h"

#include "template/CatchPoint.h"
#include "template/KintError.h"
#include "template/Streams.h"
#include "template/TemplateHost.h"
#include "template/ValuePrinter.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace kint {

namespace {

// One conversion yields at most 499 characters, as the terminator takes the last place.
constexpr size_t kConversionBufferSize = 500;
// Shown in place of a conversion whose argument is of an unsuitable type.
constexpr const char* kMissingArgument = "<?>";

bool isOneOf(char c, const char* set) {
  // strchr also finds the terminator of the set, so without the first test the end of a format
  // would count as a member and the scan would run past it.
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// Appends text to the bounded buffer of a conversion's flags and sizes.
void appendToConversion(char* head, size_t size, const char* text) {
  // snprintf cuts what does not fit and still terminates, so an overlong run of flags or digits
  // loses its tail.
  size_t used = std::strlen(head);
  std::snprintf(head + used, size - used, "%s", text);
}

// Formats one printf conversion (head holds "%", flags, width and precision,
// without length modifier or letter) with its typed argument.
int formatConversion(char* out, size_t size, const char* head, char letter, const FormatArg& arg) {
  // The caller's head holds at most 47 characters, which leaves room for ll, the letter and the
  // terminator.
  char full[64];
  using Type = FormatArg::Type;
  Type type = arg.type();
  bool numeric = type == Type::Signed || type == Type::Unsigned || type == Type::Double;
  switch (letter) {
    case 'd':
    case 'i':
      if (!numeric) break;
      // The accessor returns long long, so ll is added here to match it; formatMessage has skipped
      // the length modifiers written in the format.
      std::snprintf(full, sizeof full, "%sll%c", head, letter);
      return std::snprintf(out, size, full, arg.asSigned());
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      if (!numeric) break;
      std::snprintf(full, sizeof full, "%sll%c", head, letter);
      return std::snprintf(out, size, full, arg.asUnsigned());
    case 'c':
      if (!numeric) break;
      // The %c conversion takes an int, so this one gets no ll and the argument is narrowed.
      std::snprintf(full, sizeof full, "%sc", head);
      return std::snprintf(out, size, full, static_cast<int>(arg.asSigned()));
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (!numeric) break;
      std::snprintf(full, sizeof full, "%s%c", head, letter);
      return std::snprintf(out, size, full, arg.asDouble());
    case 's':
      if (type != Type::Text) break;
      std::snprintf(full, sizeof full, "%ss", head);
      return std::snprintf(out, size, full, arg.text() != nullptr ? arg.text() : "(null)");
    case 'p':
      // Pointers are printed without head, so flags and width before p have no effect.
      if (type == Type::Pointer) return std::snprintf(out, size, "%p", arg.pointer());
      if (type == Type::Text) return std::snprintf(out, size, "%p", static_cast<const void*>(arg.text()));
      if (type == Type::Value) return std::snprintf(out, size, "%p", static_cast<const void*>(arg.value()));
      break;
    default:
      break;
  }
  // Reached by an unknown letter or an unsuitable argument, such as %d with a text. The argument
  // has still been consumed, so the conversions after it stay in step.
  return std::snprintf(out, size, "%s", kMissingArgument);
}

const FormatArg& takeArgument(FormatArgs args, size_t& next) {
  static const FormatArg missing;
  // Past the end the index stays where it is and a shared default argument is returned, so surplus
  // conversions do not read beyond the array.
  return next < args.mCount ? args.mArgs[next++] : missing;
}

void writeMessageHead(std::ostream& stream, const char* kind, const char* format) {
  stream << kind;
  if (format[0] != ':' && format[0] != ' ') stream << ":  ";
}

}  // namespace

// Converts between the numeric types; a text, pointer or value gives 0. A double loses its
// fraction, so 2.9 becomes 2.
long long FormatArg::asSigned() const {
  switch (mType) {
    case Type::Signed:
      return mData.mSigned;
    case Type::Unsigned:
      return static_cast<long long>(mData.mUnsigned);
    case Type::Double:
      return static_cast<long long>(mData.mDouble);
    default:
      return 0;
  }
}

// A negative number wraps to the width it came with: -1 marked narrow gives ffffffff in
// hexadecimal, and -1 as a full 64-bit value gives sixteen f digits.
unsigned long long FormatArg::asUnsigned() const {
  switch (mType) {
    case Type::Signed:
      // A 32-bit value shows as 32 bits, as "%X" of a negative int does.
      if (mNarrow) return static_cast<uint32_t>(mData.mSigned);
      return static_cast<unsigned long long>(mData.mSigned);
    case Type::Unsigned:
      return mData.mUnsigned;
    case Type::Double:
      return static_cast<unsigned long long>(mData.mDouble);
    default:
      return 0;
  }
}

double FormatArg::asDouble() const {
  switch (mType) {
    case Type::Signed:
      return static_cast<double>(mData.mSigned);
    case Type::Unsigned:
      return static_cast<double>(mData.mUnsigned);
    case Type::Double:
      return mData.mDouble;
    default:
      return 0.0;
  }
}

// Keeps two positions: p scans ahead while literal marks the start of text not yet written. Each
// branch that finishes a conversion must move both past it, or its characters would be written a
// second time as plain text.
int formatMessage(std::ostream& stream, const char* format, FormatArgs args) {
  int total = 0;
  size_t next = 0;
  const char* literal = format;
  const char* p = format;
  auto writeLiteral = [&](const char* end) {
    if (end > literal) {
      stream.write(literal, end - literal);
      total += static_cast<int>(end - literal);
    }
  };
  while (*p != '\0') {
    if (*p != '%') {
      ++p;
      continue;
    }
    writeLiteral(p);
    // From here literal points at the percent sign, so that breaking off at an unfinished
    // conversion lets the last writeLiteral put it out unchanged.
    literal = p;
    if (p[1] == '%') {
      stream.put('%');
      ++total;
      p += 2;
      literal = p;
      continue;
    }
    // The letter must follow the percent sign directly. With a width, as in %5O, the text goes
    // down the printf path, where the letter is unknown and the missing mark is printed.
    if (p[1] == 'O') {
      const FormatArg& arg = takeArgument(args, next);
      if (arg.type() == FormatArg::Type::Value) {
        total += printValue(arg.value(), stream);
      } else {
        stream << kMissingArgument;
        total += static_cast<int>(std::strlen(kMissingArgument));
      }
      p += 2;
      literal = p;
      continue;
    }
    // A printf conversion: flags, width, precision, length, letter.
    char head[48] = "%";
    const char* q = p + 1;
    while (isOneOf(*q, "-+ #0")) {
      char flag[2] = {*q++, '\0'};
      appendToConversion(head, sizeof head, flag);
    }
    // The first turn reads the width and the second the precision, which exists only after a
    // point.
    for (int part = 0; part < 2; ++part) {
      if (part == 1) {
        if (*q != '.') break;
        appendToConversion(head, sizeof head, ".");
        ++q;
      }
      if (*q == '*') {
        char number[24];
        // A * takes its number from the argument list before the value itself is taken, as in
        // printf. A negative width such as -5 is appended with its sign and so acts as the
        // left-adjust flag with width 5.
        std::snprintf(number, sizeof number, "%d", static_cast<int>(takeArgument(args, next).asSigned()));
        appendToConversion(head, sizeof head, number);
        ++q;
      } else {
        // Up to 8 digits are kept; the loop after the copy skips the others so that they are not
        // mistaken for the conversion letter.
        const char* start = q;
        while (*q >= '0' && *q <= '9' && q - start < 8) ++q;
        // The zero filling supplies the terminator that memcpy does not copy.
        char digits[10] = {};
        std::memcpy(digits, start, static_cast<size_t>(q - start));
        appendToConversion(head, sizeof head, digits);
        while (*q >= '0' && *q <= '9') ++q;
      }
    }
    while (isOneOf(*q, "hlLqjzt")) ++q;  // every argument carries its own width
    if (*q == '\0') {
      p = q;
      break;  // an unfinished conversion is written as it stands
    }
    char buffer[kConversionBufferSize];
    int written = formatConversion(buffer, sizeof buffer, head, *q, takeArgument(args, next));
    if (written > 0) {
      // snprintf returns the length the full text would have had. A text of 600 characters gives
      // 600, but the buffer holds 499 of them, and that is what is written and counted. An error
      // or an empty result writes nothing.
      size_t length = static_cast<size_t>(written) < sizeof buffer ? static_cast<size_t>(written) : sizeof buffer - 1;
      stream.write(buffer, static_cast<std::streamsize>(length));
      total += static_cast<int>(length);
    }
    p = q + 1;
    literal = p;
  }
  writeLiteral(p);
  return total;
}

int printFormattedWith(std::ostream& stream, const char* format, FormatArgs args) {
  return formatMessage(stream, format, args);
}

void errorWith(const char* format, FormatArgs args) {
  std::ostream& stream = errorStream();
  writeMessageHead(stream, "kINTrOVASH error", format);
  formatMessage(stream, format, args);
  stream << '\n' << std::flush;
  // Unlike the compile and execute errors, this does not go through raiseError but throws
  // directly.
  throw KintError();
}

void reportWarningWith(const char* format, FormatArgs args) {
  std::ostream& stream = errorStream();
  writeMessageHead(stream, "kINTrOVASH warning", format);
  formatMessage(stream, format, args);
  stream << '\n' << std::flush;
}

void compileErrorWith(const char* format, FormatArgs args) {
  std::ostream& stream = errorStream();
  stream << "kINTrOVASH compile error";
  writePosition(stream);
  stream << ":\n    ";
  formatMessage(stream, format, args);
  stream << '\n' << std::flush;
  // raiseError is expected to leave this function. The call to error after it throws in any case,
  // which keeps the [[noreturn]] promise.
  raiseError(kCompileErrorCode);
  error("template compilation error was not intercepted");  // not reached
}

void compileWarningWith(const char* format, FormatArgs args) {
  std::ostream& stream = errorStream();
  stream << "kINTrOVASH compile warning";
  writePosition(stream);
  stream << ":\n    ";
  formatMessage(stream, format, args);
  stream << '\n' << std::flush;
}

void executeErrorWith(const char* format, FormatArgs args) {
  std::ostream& stream = errorStream();
  stream << "kINTrOVASH execute error: ";
  formatMessage(stream, format, args);
  stream << '\n' << std::flush;
  raiseError(kExecuteErrorCode);
  error("template execution error was not intercepted");  // not reached
}

int writeText(const char* text, std::ostream& stream) {
  stream << text;
  return stream.fail() ? -1 : static_cast<int>(std::strlen(text));
}

// A negative length means a terminated text. With a given length the bytes may include zeros. The
// stream's state is not looked at, unlike in writeText.
int writeCounted(const char* bytes, int length, std::ostream& stream) {
  if (length < 0) length = static_cast<int>(std::strlen(bytes));
  stream.write(bytes, length);
  return length;
}

}  // namespace kint
