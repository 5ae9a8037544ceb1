#include "template/ValuePrinter.h"

#include "template/ErrorReport.h"
#include "template/FunctionRecord.h"
#include "template/Object.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace kint {

namespace {

constexpr size_t kMaxQuotedRun = 99;  // fits the lexer's token limit
constexpr size_t kMaxHexRun = 49;

bool gShowVariableValues = true;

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
      total += static_cast<int>(i - start) * 2 + 3;
    }
  }
  return total;
}

bool isPlainName(const Object* tag) {
  if (kindOf(tag) != KindString) return false;
  for (uint32_t i = 0; i < tag->mA.mLength; ++i) {
    if (!isGraphic(static_cast<unsigned char>(tag->mB.mBytes[i]))) return false;
  }
  return true;
}

int printTerm(Object* tag, Object* value, std::ostream& stream) {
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
  return total + printValue(value, stream);
}

int printList(Object* list, std::ostream& stream) {
  int total = write(stream, "(");
  Object* cell = list;
  while (isList(cell)) {
    total += printTerm(cell->mA.mObject, cell->mB.mObject, stream);
    cell = cell->mC;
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
      if (!gShowVariableValues) return total;
      total += write(stream, " -> ");
      return total + printValue(symbol->mB.mObject, stream);
    default:
      return total + printFormatted(stream, " unknown symbol type %u", symbolTypeOf(symbol));
  }
}

}  // namespace

int printValue(Object* value, std::ostream& stream) {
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

VariableValuesHidden::VariableValuesHidden() : mSaved(gShowVariableValues) {
  gShowVariableValues = false;
}

VariableValuesHidden::~VariableValuesHidden() {
  gShowVariableValues = mSaved;
}

}  // namespace kint
