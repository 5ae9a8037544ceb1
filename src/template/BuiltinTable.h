#ifndef QV_TEMPLATE_BUILTINTABLE_H
#define QV_TEMPLATE_BUILTINTABLE_H

#include "template/OpcodeNode.h"

#include <cstddef>

namespace kint {

// A built-in function: its name, matched without regard to letter case, and
// its handler, which takes the call's argument list from the value stack and
// leaves exactly one result there.
struct BuiltinFunction {
  const char* mName;
  Handler mHandler;
};

// The table, in alphabetical order of name.
extern const BuiltinFunction kBuiltinTable[];
extern const size_t kBuiltinCount;

const BuiltinFunction* findBuiltin(const char* name);
const char* builtinName(Handler handler);  // null when not a built-in

// The built-ins. Each takes the argument list of its call from the value
// stack and leaves one result there.
void builtinAbort();
void builtinBin();
void builtinCons();
void builtinDot();
void builtinEl();
void builtinFind();
void builtinFirst();
void builtinGen();
void builtinGetenv();
void builtinHigh();
void builtinIsnil();
void builtinLeft();
void builtinLength();
void builtinListcat();
void builtinLow();
void builtinLower();
void builtinOutput();
void builtinPack();
void builtinReadlist();
void builtinRest();
void builtinRight();
void builtinSort();
void builtinSpaces();
void builtinSubstr();
void builtinSysndx();
void builtinTag();
void builtinTaglist();
void builtinTcons();
void builtinTrace();
void builtinTrim();
void builtinType();
void builtinUnbin();
void builtinUnpack();
void builtinUnquote();
void builtinUnzone();
void builtinUpper();
void builtinVcons();
void builtinWarning();
void builtinWrite();
void builtinWritelist();
void builtinZeroes();
void builtinZone();

}  // namespace kint

#endif
