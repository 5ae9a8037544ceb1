/*
 * Maps the names of built-in functions to their handlers and back. Both lookups scan the same
 * constant table from the front and give null when no row matches. The pointers they return lead
 * into static data, so callers may keep them and must not free them.
 */
#include "template/BuiltinTable.h"


#include <strings.h>

namespace kint {

const BuiltinFunction kBuiltinTable[] = {
    {"abort", &builtinAbort},
    {"bin", &builtinBin},
    {"cons", &builtinCons},
    {"dot", &builtinDot},
    {"el", &builtinEl},
    {"find", &builtinFind},
    {"first", &builtinFirst},
    {"gen", &builtinGen},
    {"getenv", &builtinGetenv},
    {"high", &builtinHigh},
    {"isnil", &builtinIsnil},
    {"left", &builtinLeft},
    {"length", &builtinLength},
    {"listcat", &builtinListcat},
    {"low", &builtinLow},
    {"lower", &builtinLower},
    {"output", &builtinOutput},
    {"pack", &builtinPack},
    {"readlist", &builtinReadlist},
    {"rest", &builtinRest},
    {"right", &builtinRight},
    {"sort", &builtinSort},
    {"spaces", &builtinSpaces},
    {"substr", &builtinSubstr},
    {"sysndx", &builtinSysndx},
    {"tag", &builtinTag},
    {"taglist", &builtinTaglist},
    {"tcons", &builtinTcons},
    {"trace", &builtinTrace},
    {"trim", &builtinTrim},
    {"type", &builtinType},
    {"unbin", &builtinUnbin},
    {"unpack", &builtinUnpack},
    {"unquote", &builtinUnquote},
    {"unzone", &builtinUnzone},
    {"upper", &builtinUpper},
    {"vcons", &builtinVcons},
    {"warning", &builtinWarning},
    {"write", &builtinWrite},
    {"writelist", &builtinWritelist},
    {"zeroes", &builtinZeroes},
    {"zone", &builtinZone},
};
// Other files see an array of unknown size and need this count; here the size is known, so the
// loops below can range over the table.
const size_t kBuiltinCount = sizeof kBuiltinTable / sizeof kBuiltinTable[0];

// A linear scan, so a row out of order would still be found; "SubStr" finds the "substr" row.
const BuiltinFunction* findBuiltin(const char* name) {
  for (const BuiltinFunction& builtin : kBuiltinTable) {
    if (strcasecmp(builtin.mName, name) == 0) return &builtin;
  }
  return nullptr;
}

// Compares handler addresses and gives the name as the table spells it, whatever case the template
// used.
const char* builtinName(Handler handler) {
  for (const BuiltinFunction& builtin : kBuiltinTable) {
    if (builtin.mHandler == handler) return builtin.mName;
  }
  return nullptr;
}

}  // namespace kint
