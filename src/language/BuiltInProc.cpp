/*
 * Turns a compact string of type letters into the parameter list of a built-in function, so that
 * it can be treated like other procedures.
 */
#include "language/BuiltInProc.h"

#include "language/TypeList.h"
#include "language/VarSymbol.h"
#include "util/ErrorLog.h"

namespace {

TypeInfo* parameterType(char letter) {
  switch (letter) {
    case 'f':
      return TypeList::getFloat();
    case 'h':
      return TypeList::getHandler();
    case 'i':
      return TypeList::getInteger();
    case 's':
      return TypeList::getString();
    default:
      return nullptr;
  }
}

}  // namespace

BuiltInProc::BuiltInProc(std::string name, TypeInfo* resultType, const char* argLetters, int builtinNumber)
    : ProcSymbol(std::move(name), resultType, 0) {
  setID(builtinNumber);
  // Null means no parameters; the ID is already set by then.
  if (!argLetters) return;
  for (int i = 0; argLetters[i] != '\0'; ++i) {
    TypeInfo* type = parameterType(argLetters[i]);
    if (!type) {
      ErrorLog::suspend(__FILE__, __LINE__, "invalid arg char passed in to BuiltInProc");
      continue;
    }
    // The second letter follows the position in argLetters, not the number of parameters added:
    // "sxi" reports x and gives sA and iC.
    std::string paramName{argLetters[i], static_cast<char>('A' + i)};
    addParam(new VarSymbol(paramName, type, 0));
  }
}

BuiltInProc::~BuiltInProc() = default;
