#ifndef QV_TEMPLATE_OBJECT_H
#define QV_TEMPLATE_OBJECT_H

#include <cstddef>
#include <cstdint>

namespace kint {

struct FunctionRecord;
struct OpcodeNode;

// The kinds of value (bits 1 to 3 of the flags). nil is the null pointer and
// has kind 0; codes 5 and 6 are never made.
enum ObjectKind : uint8_t {
  KindNil = 0,
  KindInteger = 1,
  KindString = 2,
  KindRange = 3,
  KindList = 4,
  KindSymbol = 7,
};

// The types of symbol (bits 5 to 7 of the flags of a symbol).
enum SymbolType : uint8_t {
  SymbolVariable = 1,
  SymbolFunction = 2,
  SymbolGlobalAlias = 3,
  SymbolUnresolved = 4,  // a label or function named before it is defined
  SymbolLabel = 5,
};

// Flags bytes of symbols with bits 0 and 4 masked off.
constexpr uint8_t kVariableFlags = 0x2E;
constexpr uint8_t kFunctionFlags = 0x4E;
constexpr uint8_t kUnresolvedFlags = 0x8E;
constexpr uint8_t kLabelFlags = 0xAE;
constexpr uint8_t kStaticMark = 0x01;  // second flags byte of a STATIC variable

// Everything the template language computes with. A small reference-counted
// record whose three payload words mean what its kind says:
//   integer  A value
//   string   A length, B bytes (no terminator; null when empty)
//   range    A low end, B high end (counted, may be nil)
//   list     A tag, B value, C next cell (counted, may be nil)
//   symbol   A name (owned C string), B by symbol type, C next symbol (counted)
// Symbol word B: variable and global alias a counted value; function its
// FunctionRecord; unresolved the chain of waiting opcode nodes; label the
// link in an opcode chain that it marks.
struct Object {
  int32_t mRefCount;
  uint8_t mFlags;
  uint8_t mFlags2;
  union WordA {
    int32_t mInteger;
    uint32_t mLength;
    Object* mObject;
    char* mName;
  } mA;
  union WordB {
    char* mBytes;
    Object* mObject;
    FunctionRecord* mFunction;
    OpcodeNode* mWaiting;
    OpcodeNode** mLabelLink;
  } mB;
  Object* mC;
};

inline uint8_t kindOf(const Object* object) {
  return object == nullptr ? 0 : static_cast<uint8_t>((object->mFlags >> 1) & 0x7);
}
inline uint8_t symbolTypeOf(const Object* object) {
  return object == nullptr ? 0 : static_cast<uint8_t>((object->mFlags >> 5) & 0x7);
}
inline bool isList(const Object* object) { return kindOf(object) == KindList; }
inline bool isSymbolOfType(const Object* object, SymbolType type) {
  return kindOf(object) == KindSymbol && symbolTypeOf(object) == type;
}
inline bool isVariable(const Object* object) { return isSymbolOfType(object, SymbolVariable); }
inline void setSymbolType(Object* symbol, SymbolType type) {
  symbol->mFlags = static_cast<uint8_t>((symbol->mFlags & 0x1F) | (type << 5));
}

inline void addRef(Object* object) {
  if (object != nullptr) ++object->mRefCount;
}
// Subtracts one reference and frees the object when none is left; freeing
// goes on through the references the object held. nil is ignored.
void releaseObject(Object* object);

// Creation; every new object has count 0.
Object* newObject(ObjectKind kind);
Object* makeInteger(int32_t value);
Object* makeString(size_t length, const char* bytes);
Object* makeCString(const char* text);
Object* makeConcatenation(const char* a, size_t aLength, const char* b, size_t bLength);
// A string of length copies of the character, its bytes the caller's to
// change until the string is shared. Memory that runs out is the fatal
// "trying to allocate" error, not an exception.
Object* makeFilledString(size_t length, char fill);
Object* makeRange(Object* low, Object* high);
Object* get_list(Object* tag, Object* value, Object* next);
Object* makeSymbol(const char* name, SymbolType type);
void makeTemporaryString(Object* storage, const char* text);

// Appends a cell (tag, value, nil) at the append position (a link that holds
// nil), moves the position to the new cell's next link and returns the
// address of the new cell's value link.
Object** appendTerm(Object**& position, Object* value, Object* tag);
Object** appendNamedTerm(Object**& position, Object* value, const char* name);

// Access and conversion.
Object* dereference(Object* object);
bool assignVariable(Object* target, Object* value);
bool isFalse(Object* object);
int32_t toInteger(Object* object);
constexpr size_t kTextBufferSize = 12;  // the decimal text of any 32-bit integer
const char* toText(Object* object, size_t* length, char* buffer);
char* get_cstrval(Object* object);
constexpr const char* kCStrvalTag = "get_cstrval buffer";
bool digitValue(Object* object, int32_t* value);

// The predefined constant names: nil, false, eol, ceol and true.
bool lookupPredefined(const char* name, Object** result);
Object* conditionalEol();

// Records in use (made and not yet freed); a maintainer's leak check.
size_t objectsInUse();

// Integer arithmetic of the language: 32 bits, wrapping around.
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace kint

#endif
