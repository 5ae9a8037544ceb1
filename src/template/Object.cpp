/*
 * Makes, counts, converts and frees the values of the template language. The makers hand out
 * records with count 0, holders raise it with addRef, and releaseObject lowers it and passes on to
 * what the record held: bytes, list cells, symbol payloads, function records and their code. Freed
 * records go to a free list that newObject empties before it allocates. That list, the usage
 * counter and the table of predefined constants are plain globals without locking, so only one
 * thread at a time may work with values. Conversions follow variables with dereference first and
 * then choose by kind.
 */
#include "template/Object.h"

#include "template/BlockAllocator.h"
#include "template/ErrorReport.h"
#include "template/FunctionRecord.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeNode.h"
#include "template/Ref.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace kint {

namespace {

constexpr const char* kObjectTag = "OBJECT";
constexpr const char* kStringDataTag = "string object data";
constexpr const char* kSymbolNameTag = "symbol name";

// Freed records, linked through word A; reused before any new block.
Object* gFreeObjects = nullptr;
size_t gObjectsInUse = 0;

unsigned long identity(const void* pointer) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer));
}

// Puts a record on the free list. Its payload must be released already, because the list link
// overwrites word A.
void recycle(Object* object) {
  object->mFlags = 0;
  object->mA.mObject = gFreeObjects;
  gFreeObjects = object;
  --gObjectsInUse;
}

void freeFunction(FunctionRecord* function) {
  if (function == nullptr) return;
  // Detached first: the code may call this very function, whose last
  // reference can then go while the chain is being freed.
  OpcodeNode* code = function->mCode;
  function->mCode = nullptr;
  // The symbols may go before the code: operands added by emitWithOperand carry their own count,
  // so a symbol that a node still holds lives until freeChain releases it.
  releaseObject(function->mVariables);
  releaseObject(function->mPrivateVariables);
  releaseObject(function->mParameters);
  freeChain(code);
  freeBlock(function, sizeof(FunctionRecord), kFunctionTag);
}

// Releases what word B of a symbol holds, by symbol type, and its name.
void freeSymbolPayload(Object* symbol) {
  switch (symbolTypeOf(symbol)) {
    case SymbolVariable:
    case SymbolGlobalAlias:
      releaseObject(symbol->mB.mObject);
      break;
    case SymbolFunction:
      freeFunction(symbol->mB.mFunction);
      break;
    case SymbolUnresolved:
      for (OpcodeNode* node = symbol->mB.mWaiting; node != nullptr;) {
        // The waiting link and the object operand share one union, so the link is read before the
        // operand is cleared. Clearing it keeps a later freeChain from taking the link for a
        // counted object, since CALL nodes release their operand.
        OpcodeNode* next = node->mOperand.mWaitingNext;
        node->mOperand.mObject = nullptr;
        node = next;
      }
      break;
    case SymbolLabel:
      break;
    default:
      error(" trying to free symbol %s with bad type %02x at %08lx", symbol->mA.mName,
            symbolTypeOf(symbol), identity(symbol));
  }
  // Freed after the switch because the default case still prints the name.
  freeString(symbol->mA.mName, kSymbolNameTag);
  symbol->mA.mName = nullptr;
}

}  // namespace

void releaseObject(Object* object) {
  // The next link of list cells and symbols is followed in this loop rather
  // than by recursion, so dropping a long list or symbol chain needs no stack.
  while (object != nullptr) {
    // An object that was made but never counted is freed here as well: its count goes from 0 to
    // -1, which is not above 0.
    if (--object->mRefCount > 0) return;
    Object* next = nullptr;
    switch (kindOf(object)) {
      case KindInteger:
        break;
      case KindString:
        // The size handed back is the one allocated, so mLength must not change during the life of
        // the string. An empty string has no block.
        if (object->mB.mBytes != nullptr) freeBlock(object->mB.mBytes, object->mA.mLength, kStringDataTag);
        break;
      case KindRange:
        releaseObject(object->mA.mObject);
        releaseObject(object->mB.mObject);
        break;
      case KindList:
        releaseObject(object->mA.mObject);
        releaseObject(object->mB.mObject);
        // The reference this cell held on the next one is not dropped here but by the decrement at
        // the top of the next round, which also ends the walk at a cell that someone else still
        // holds.
        next = object->mC;
        break;
      case KindSymbol:
        freeSymbolPayload(object);
        next = object->mC;
        break;
      default:
        error(" trying to free bad object type %02x at %08lx", kindOf(object), identity(object));
    }
    recycle(object);
    object = next;
  }
}

// Takes a record from the free list or allocates one, and resets each field because a reused
// record still carries its old contents and the list link. The caller must add a reference if it
// means to keep the object.
Object* newObject(ObjectKind kind) {
  Object* object = gFreeObjects;
  if (object != nullptr) {
    gFreeObjects = object->mA.mObject;
  } else {
    object = static_cast<Object*>(allocBlock(sizeof(Object), kObjectTag));
  }
  object->mRefCount = 0;
  // The kind sits in bits 1 to 3: KindList, 4, gives 0x08 and KindSymbol, 7, gives 0x0E.
  object->mFlags = static_cast<uint8_t>(kind << 1);
  object->mFlags2 = 0;
  object->mA.mObject = nullptr;
  object->mB.mObject = nullptr;
  object->mC = nullptr;
  ++gObjectsInUse;
  return object;
}

Object* makeInteger(int32_t value) {
  Object* object = newObject(KindInteger);
  object->mA.mInteger = value;
  return object;
}

namespace {

// The bytes of a string of that length (none for 0); memory that runs out
// is the fatal allocation error, before any object exists that would leak.
char* stringBytes(size_t length) {
  // mLength has 32 bits; a longer size would be cut there and the block later freed with the wrong
  // size.
  if (length > UINT32_MAX) executeError("string of %lu bytes is too long", static_cast<unsigned long>(length));
  return length != 0 ? static_cast<char*>(allocBlock(length, kStringDataTag)) : nullptr;
}

// A string object that takes over the bytes (freed should the object itself
// not be had).
Object* stringOwning(char* bytes, size_t length) {
  Object* object = nullptr;
  try {
    object = newObject(KindString);
  } catch (...) {
    if (bytes != nullptr) freeBlock(bytes, length, kStringDataTag);
    throw;
  }
  // From here on the object owns the bytes, and releaseObject frees them.
  object->mA.mLength = static_cast<uint32_t>(length);
  object->mB.mBytes = bytes;
  return object;
}

}  // namespace

// Copies the bytes, which may contain zeros. A null pointer or a length beyond 32 bits yields an
// empty string instead of an error.
Object* makeString(size_t length, const char* bytes) {
  if (bytes == nullptr || length > UINT32_MAX) length = 0;
  char* copy = stringBytes(length);
  if (length != 0) std::memcpy(copy, bytes, length);
  return stringOwning(copy, length);
}

Object* makeFilledString(size_t length, char fill) {
  char* bytes = stringBytes(length);
  if (length != 0) std::memset(bytes, fill, length);
  return stringOwning(bytes, length);
}

Object* makeCString(const char* text) {
  return makeString(text != nullptr ? std::strlen(text) : 0, text);
}

// Either part may be null if its length is 0, since it is then not copied. "ab" and "c" give 3
// bytes, with the second part written at offset 2.
Object* makeConcatenation(const char* a, size_t aLength, const char* b, size_t bLength) {
  const size_t length = aLength + bLength;
  char* bytes = stringBytes(length);
  if (aLength != 0) std::memcpy(bytes, a, aLength);
  if (bLength != 0) std::memcpy(bytes + aLength, b, bLength);
  return stringOwning(bytes, length);
}

// Holds a reference on both ends, dropped again in releaseObject; either end may be nil. The order
// of the ends is not checked.
Object* makeRange(Object* low, Object* high) {
  Object* object = newObject(KindRange);
  addRef(low);
  addRef(high);
  object->mA.mObject = low;
  object->mB.mObject = high;
  return object;
}

// Puts a new cell in front of next, which must be nil or a list, as the loops over cells go on
// through word C. The cell counts all three words, but its own count stays 0 until the caller
// takes it.
Object* get_list(Object* tag, Object* value, Object* next) {
  if (next != nullptr && !isList(next)) {
    error(": get_list passed bad cdr (type %c)", kindOf(next));
  }
  Object* cell = newObject(KindList);
  addRef(tag);
  addRef(value);
  addRef(next);
  cell->mA.mObject = tag;
  cell->mB.mObject = value;
  cell->mC = next;
  return cell;
}

// Keeps its own copy of the name, a null name counting as empty. Word B and the next link start as
// null and are left to the caller.
Object* makeSymbol(const char* name, SymbolType type) {
  char* copy = dupString(name != nullptr ? name : "", kSymbolNameTag);
  Object* symbol = newObject(KindSymbol);
  // Adds the type in bits 5 to 7 above the kind: 0x0E with SymbolFunction, 2, becomes 0x4E, which
  // is kFunctionFlags.
  setSymbolType(symbol, type);
  symbol->mA.mName = copy;
  return symbol;
}

// Dresses caller storage as a string without allocating. The text is borrowed and must outlive the
// storage. No reference may be taken and released on it: releaseObject would free the borrowed
// text and put the storage on the free list.
void makeTemporaryString(Object* storage, const char* text) {
  storage->mRefCount = 0;
  storage->mFlags = static_cast<uint8_t>(KindString << 1);
  storage->mFlags2 = 0;
  storage->mA.mLength = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
  storage->mB.mBytes = const_cast<char*>(text);
  storage->mC = nullptr;
}

Object** appendTerm(Object**& position, Object* value, Object* tag) {
  Object* cell = get_list(tag, value, nullptr);
  // The link that receives the cell owns this reference. The position then moves to the cell's own
  // next link, so repeated calls append in order without walking the list.
  addRef(cell);
  *position = cell;
  position = &cell->mC;
  return &cell->mB.mObject;
}

Object** appendNamedTerm(Object**& position, Object* value, const char* name) {
  Ref tag(name != nullptr ? makeCString(name) : nullptr);
  return appendTerm(position, value, tag.get());
}

// Goes through variables that hold variables until something else turns up. Nil has kind 0 and
// ends the loop; global aliases are not followed. The result carries no added reference.
Object* dereference(Object* object) {
  while (isVariable(object)) object = object->mB.mObject;
  return object;
}

bool assignVariable(Object* target, Object* value) {
  if (!isVariable(target)) return false;
  // The new value is counted before the old one is released; otherwise assigning a variable the
  // value it already holds could free that value.
  addRef(value);
  Object* old = target->mB.mObject;
  target->mB.mObject = value;
  releaseObject(old);
  return true;
}

// Nil, 0 and the empty string are false. The string "0" is true because only its length is tested,
// and so are ranges and lists.
bool isFalse(Object* object) {
  object = dereference(object);
  switch (kindOf(object)) {
    case KindNil:
      return true;
    case KindInteger:
      return object->mA.mInteger == 0;
    case KindString:
      return object->mA.mLength == 0;
    default:
      return false;
  }
}

int32_t toInteger(Object* object) {
  object = dereference(object);
  switch (kindOf(object)) {
    case KindNil:
      return 0;
    case KindInteger:
      return object->mA.mInteger;
    case KindString: {
      // Builds the number digit by digit: "42" goes 0, 4, 42. Unsigned arithmetic makes large
      // values wrap, so "4294967295" gives -1. An empty string gives 0, and a sign or blank is an
      // error.
      uint32_t value = 0;
      for (uint32_t i = 0; i < object->mA.mLength; ++i) {
        unsigned char c = static_cast<unsigned char>(object->mB.mBytes[i]);
        if (c < '0' || c > '9') executeError(" attempting to convert string %O to integer", object);
        value = value * 10u + (c - '0');
      }
      return static_cast<int32_t>(value);
    }
    default:
      executeError(" attempting to convert %O to integer", object);
  }
}

// The result points into the buffer, into the string object or at a constant, so it lasts only as
// long as those do. String bytes have no terminator, so the caller must go by length. The buffer
// needs kTextBufferSize bytes: "-2147483648" is 11 characters plus the terminator.
const char* toText(Object* object, size_t* length, char* buffer) {
  object = dereference(object);
  switch (kindOf(object)) {
    case KindNil:
      *length = 0;
      return "";
    case KindInteger: {
      int written = std::snprintf(buffer, kTextBufferSize, "%ld", static_cast<long>(object->mA.mInteger));
      *length = written > 0 ? static_cast<size_t>(written) : 0;
      return buffer;
    }
    case KindString:
      *length = object->mA.mLength;
      return object->mA.mLength != 0 ? object->mB.mBytes : "";
    default:
      executeError("invalid string value %O", object);
  }
}

char* get_cstrval(Object* object) {
  char buffer[kTextBufferSize];
  size_t length = 0;
  // The text may lie in the local buffer, so it has to be duplicated before returning; the copy is
  // the caller's.
  const char* text = toText(object, &length, buffer);
  return dupStringN(text, length, kCStrvalTag);
}

// Converts like toInteger but reports failure by returning false, leaving the value unwritten, so
// that callers can test a text without raising an error.
bool digitValue(Object* object, int32_t* value) {
  object = dereference(object);
  switch (kindOf(object)) {
    case KindNil:
      *value = 0;
      return true;
    case KindInteger:
      *value = object->mA.mInteger;
      return true;
    case KindString: {
      uint32_t result = 0;
      for (uint32_t i = 0; i < object->mA.mLength; ++i) {
        unsigned char c = static_cast<unsigned char>(object->mB.mBytes[i]);
        if (c < '0' || c > '9') return false;
        result = result * 10u + (c - '0');
      }
      *value = static_cast<int32_t>(result);
      return true;
    }
    default:
      return false;
  }
}

namespace {

// The made flag is needed because a null value is also the finished value of nil and false.
struct Predefined {
  const char* name;
  Object* value;
  bool made;
};

// Searched in this order; each value is made on first use and kept.
Predefined gPredefined[] = {
    {"nil", nullptr, false}, {"false", nullptr, false}, {"eol", nullptr, false},
    {"ceol", nullptr, false}, {"true", nullptr, false},
};

// The names nil and false match no branch and keep a null value, which addRef ignores.
Object* predefinedValue(Predefined& entry) {
  if (!entry.made) {
    if (std::strcmp(entry.name, "eol") == 0) {
      entry.value = makeString(1, "\n");
    } else if (std::strcmp(entry.name, "ceol") == 0) {
      entry.value = makeString(1, "\r");
    } else if (std::strcmp(entry.name, "true") == 0) {
      entry.value = makeInteger(1);
    }
    addRef(entry.value);  // the cache's own reference: never freed
    entry.made = true;
  }
  return entry.value;
}

}  // namespace

bool lookupPredefined(const char* name, Object** result) {
  for (Predefined& entry : gPredefined) {
    // Letter case is ignored, so "TRUE" finds true. Since nil and false are found with a null
    // result, callers must go by the return value. The reference added is the caller's to release.
    if (strcasecmp(entry.name, name) == 0) {
      *result = predefinedValue(entry);
      addRef(*result);
      return true;
    }
  }
  *result = nullptr;
  return false;
}

Object* conditionalEol() {
  // Index 3 is ceol, so the table order must not change without this line. No reference is added
  // for the caller.
  return predefinedValue(gPredefined[3]);
}

size_t objectsInUse() {
  return gObjectsInUse;
}

}  // namespace kint
