/*
 * Turns interpreter values into text and checks beforehand whether that text would read back.
 * printValue and the helpers for strings, lists and symbols call each other for nested values, and
 * each returns the number of characters it wrote so that the callers can add them up. The indented
 * form handles only lists that hold lists and leaves the rest to the one-line form. Two file-wide
 * variables are shared by all of this: the current nesting depth and the switch for showing
 * variable values.
 */
#include "template/ValuePrinter.h"

#include "template/ErrorReport.h"
#include "template/FunctionRecord.h"
#include "template/Object.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace kint {

namespace {

// A run of 99 characters would fill a token to its limit and draw the
// lexer's oversized-token warning when read back.
constexpr size_t kMaxQuotedRun = 98;
// Each byte takes two digits, so 49 bytes make 98 characters between the quotes, the same limit as
// for a quoted run.
constexpr size_t kMaxHexRun = 49;

bool gShowVariableValues = true;
// Counts the values being printed at this moment, across both printing functions. PrintLevel keeps
// it balanced on every return path and also when an exception passes through.
int gPrintDepth = 0;

// One level of a value being printed, for its lifetime.
class PrintLevel {
public:
  PrintLevel() { ++gPrintDepth; }
  ~PrintLevel() { --gPrintDepth; }
  PrintLevel(const PrintLevel&) = delete;
  PrintLevel& operator=(const PrintLevel&) = delete;
};

// Characters written between double quotes. A double quote goes into a hex
// run instead, so that every printed string reads back.
bool isQuotable(unsigned char c) {
  return c >= ' ' && c <= '~' && c != '"';
}

bool isGraphic(unsigned char c) {
  return c >= '!' && c <= '~';
}

int write(std::ostream& stream, const char* text) {
  stream << text;
  return static_cast<int>(std::strlen(text));
}

// Cuts the bytes into alternating runs, starting a new one when the kind of byte changes or the
// run is full. The three bytes a"b give "a" & x"22" & "b", which counts 3 + 3 + 5 + 3 + 3 = 17
// characters.
int printString(const Object* string, std::ostream& stream) {
  uint32_t length = string->mA.mLength;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(string->mB.mBytes);
  if (length == 0) return write(stream, "\"\"");
  int total = 0;
  uint32_t i = 0;
  while (i < length) {
    if (i != 0) total += write(stream, " & ");
    if (isQuotable(bytes[i])) {
      uint32_t start = i;
      while (i < length && i - start < kMaxQuotedRun && isQuotable(bytes[i])) ++i;
      stream << '"';
      stream.write(reinterpret_cast<const char*>(bytes + start), i - start);
      stream << '"';
      total += static_cast<int>(i - start) + 2;
    } else {
      uint32_t start = i;
      stream << "x\"";
      while (i < length && i - start < kMaxHexRun && !isQuotable(bytes[i])) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        stream << hex;
        ++i;
      }
      stream << '"';
      // Two digits a byte, plus the x and the two quotes.
      total += static_cast<int>(i - start) * 2 + 3;
    }
  }
  return total;
}

// Decides whether a term name is written bare. A blank is not graphic, so a name containing one is
// written as a quoted string. This is looser than isIdentifierName: a-b is written bare although
// readsBack refuses it.
bool isPlainName(const Object* tag) {
  if (kindOf(tag) != KindString) return false;
  for (uint32_t i = 0; i < tag->mA.mLength; ++i) {
    if (!isGraphic(static_cast<unsigned char>(tag->mB.mBytes[i]))) return false;
  }
  return true;
}

int printTermName(Object* tag, std::ostream& stream) {
  int total = 0;
  if (tag != nullptr) {
    if (isPlainName(tag)) {
      stream.write(tag->mB.mBytes, tag->mA.mLength);
      total += static_cast<int>(tag->mA.mLength);
    } else {
      total += printValue(tag, stream);
    }
    total += write(stream, " => ");
  }
  return total;
}

int printTerm(Object* tag, Object* value, std::ostream& stream) {
  int total = printTermName(tag, stream);
  return total + printValue(value, stream);
}

// The strict test for names that read back: letters, digits and underscores, not starting with a
// digit, and 1 to 98 characters long.
bool isIdentifierName(const Object* tag) {
  if (kindOf(tag) != KindString) return false;
  uint32_t length = tag->mA.mLength;
  if (length == 0 || length >= kMaxQuotedRun + 1) return false;
  for (uint32_t i = 0; i < length; ++i) {
    char c = tag->mB.mBytes[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

int writeBlanks(std::ostream& stream, int count) {
  for (int i = 0; i < count; ++i) stream.put(' ');
  return count;
}

// Looks only at the direct term values, which is enough: a deeper list sits inside one of those.
bool holdsList(Object* list) {
  for (Object* cell = list; isList(cell); cell = cell->mC) {
    if (isList(cell->mB.mObject)) return true;
  }
  return false;
}

int printList(Object* list, std::ostream& stream) {
  int total = write(stream, "(");
  Object* cell = list;
  while (isList(cell)) {
    total += printTerm(cell->mA.mObject, cell->mB.mObject, stream);
    cell = cell->mC;
    // Tests for any remainder, not just another cell, so a joined-on last value gets its separator
    // too.
    if (cell != nullptr) total += write(stream, ", ");
  }
  // A list joined onto a value that is not a list ends in that value: it
  // shows as a last term without a name.
  if (cell != nullptr) total += printValue(cell, stream);
  return total + write(stream, ")");
}

int printSymbol(Object* symbol, std::ostream& stream) {
  int total = write(stream, symbol->mA.mName != nullptr ? symbol->mA.mName : "");
  switch (symbolTypeOf(symbol)) {
    case SymbolFunction: {
      total += write(stream, "(");
      const FunctionRecord* function = symbol->mB.mFunction;
      bool first = true;
      for (Object* parameter = function != nullptr ? function->mParameters : nullptr; parameter != nullptr;
           parameter = parameter->mC) {
        // The parameters are chained through mC, which is followed only from symbols; anything
        // else ends the walk. The text closes the parenthesis early and opens another, which the
        // final write closes: a function f whose chain starts with the integer 5 shows as f()
        // followed by bad object (5).
        if (kindOf(parameter) != KindSymbol) {
          total += write(stream, ") followed by bad object (");
          total += printValue(parameter, stream);
          break;
        }
        if (!first) total += write(stream, ", ");
        total += printValue(parameter, stream);
        first = false;
      }
      return total + write(stream, ")");
    }
    case SymbolGlobalAlias:
      return total + write(stream, " global");
    case SymbolUnresolved:
      return total + write(stream, " unresolved");
    case SymbolLabel:
      return total + write(stream, " label");
    case SymbolVariable:
      // The value may lead back to this same variable; the depth check in printValue is what ends
      // such a loop.
      if (!gShowVariableValues) return total;
      total += write(stream, " -> ");
      return total + printValue(symbol->mB.mObject, stream);
    default:
      return total + printFormatted(stream, " unknown symbol type %u", symbolTypeOf(symbol));
  }
}

}  // namespace

int printValue(Object* value, std::ostream& stream) {
  // Checked before the level is counted, so 200 nested values are written out and the next one
  // inside them becomes the dots.
  if (gPrintDepth >= kMaxValueDepth) return write(stream, "...");
  PrintLevel level;
  switch (kindOf(value)) {
    case KindNil:
      return write(stream, "nil");
    case KindInteger:
      return printFormatted(stream, "%ld", static_cast<long>(value->mA.mInteger));
    case KindString:
      return printString(value, stream);
    case KindRange: {
      int total = printValue(value->mA.mObject, stream);
      total += write(stream, " .. ");
      return total + printValue(value->mB.mObject, stream);
    }
    case KindList:
      return printList(value, stream);
    case KindSymbol:
      return printSymbol(value, stream);
    default:
      return printFormatted(stream, "<<bad object (%u,%u)>>", kindOf(value), symbolTypeOf(value));
  }
}

// The opening parenthesis goes where the stream stands, because the caller has already written the
// blanks and any term name; indentation only places the lines that follow. With indentation 0, the
// list (1, (2, 3)) becomes four lines: the parenthesis, the term 1 with its comma, the inner list
// on one line, and the closing parenthesis.
int printValueIndented(Object* value, std::ostream& stream, int indentation) {
  // At the depth limit this also goes to printValue, which then writes the dots.
  if (!isList(value) || !holdsList(value) || gPrintDepth >= kMaxValueDepth) return printValue(value, stream);
  PrintLevel level;
  int total = write(stream, "(");
  Object* cell = value;
  while (isList(cell)) {
    total += write(stream, "\n");
    total += writeBlanks(stream, indentation + 4);
    total += printTermName(cell->mA.mObject, stream);
    total += printValueIndented(cell->mB.mObject, stream, indentation + 4);
    cell = cell->mC;
    if (cell != nullptr) total += write(stream, ",");
  }
  if (cell != nullptr) {
    total += write(stream, "\n");
    total += writeBlanks(stream, indentation + 4);
    total += printValue(cell, stream);
  }
  total += write(stream, "\n");
  total += writeBlanks(stream, indentation);
  return total + write(stream, ")");
}

namespace {

// Walks the value in the same nesting steps as the printers. The outermost value has depth 1, so
// depth 201 is refused exactly where printValue would write dots. The search stops at the first
// offender, and offending is left untouched when the result is true.
bool readsBackWithin(Object* value, Object** offending, int depth) {
  if (depth > kMaxValueDepth) {
    *offending = value;
    return false;
  }
  switch (kindOf(value)) {
    case KindNil:
    case KindInteger:
    case KindString:
      return true;
    case KindRange:
      return readsBackWithin(value->mA.mObject, offending, depth + 1) &&
             readsBackWithin(value->mB.mObject, offending, depth + 1);
    case KindList:
      for (Object* cell = value; cell != nullptr; cell = cell->mC) {
        if (!isList(cell)) return readsBackWithin(cell, offending, depth + 1);
        Object* tag = cell->mA.mObject;
        // A term without a name is fine; only a name that is present has to be an identifier.
        if (tag != nullptr && !isIdentifierName(tag)) {
          *offending = tag;
          return false;
        }
        if (!readsBackWithin(cell->mB.mObject, offending, depth + 1)) return false;
      }
      return true;
    default:
      *offending = value;
      return false;
  }
}

}  // namespace

bool readsBack(Object* value, Object** offending) {
  return readsBackWithin(value, offending, 1);
}

// Remembers the previous setting instead of assuming true, so that when these objects are nested,
// the end of the inner one does not show values again while the outer one still exists.
VariableValuesHidden::VariableValuesHidden() : mSaved(gShowVariableValues) {
  gShowVariableValues = false;
}

VariableValuesHidden::~VariableValuesHidden() {
  gShowVariableValues = mSaved;
}

}  // namespace kint
