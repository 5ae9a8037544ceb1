/*
 * Gives a host program its interface to the template interpreter: building and reading argument
 * lists, and running a template with them. List and the iterators are handles over the
 * interpreter's own counted cells, with ObjectRef keeping the counts; a named term is a cell whose
 * tag is the name. A run passes its list through the speclist variable and its streams through
 * interpreter-wide settings, so runs share that state and must not overlap. While a file is read
 * or a template runs, KintError and bad_alloc are caught here and become a false or -1 result.
 */
#include "template/Kintrovash.h"

#include "template/BlockAllocator.h"
#include "template/Cleanup.h"
#include "template/CompileState.h"
#include "template/FileDictionary.h"
#include "template/KintError.h"
#include "template/Lexer.h"
#include "template/Object.h"
#include "template/ObjectCompare.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/TemplateRunner.h"
#include "template/ValuePrinter.h"
#include "template/ValueStack.h"

#include <cstdlib>
#include <new>
#include <ostream>
#include <sstream>

namespace {

using kint::Object;

// The kinds the getters and iterators look for.
constexpr int kStringTerms = 1;
constexpr int kIntTerms = 2;
constexpr int kListTerms = 3;

bool isOfKind(Object* value, int kind) {
  value = kint::dereference(value);
  switch (kind) {
    case kStringTerms:
      return kint::kindOf(value) == kint::KindString;
    case kIntTerms:
      return kint::kindOf(value) == kint::KindInteger;
    default:
      // Nil is the empty list, so it counts as a list term.
      return value == nullptr || kint::isList(value);
  }
}

// Looks at the given cell first and returns null when no term from there on has the kind, so
// moving on means passing the following cell.
Object* nextOfKind(Object* cell, int kind) {
  while (kint::isList(cell) && !isOfKind(cell->mB.mObject, kind)) cell = cell->mC;
  return kint::isList(cell) ? cell : nullptr;
}

std::string textOf(Object* value) {
  value = kint::dereference(value);
  if (kint::kindOf(value) != kint::KindString || value->mA.mLength == 0) return std::string();
  return std::string(value->mB.mBytes, value->mA.mLength);
}

// A double as a standard output stream writes it by default.
std::string doubleText(double value) {
  std::ostringstream text;
  // The default precision is six significant digits: 0.1 gives "0.1" and 1234567.0 gives
  // "1.23457e+06".
  text << value;
  return text.str();
}

}  // namespace

Kintrovash::ObjectRef::ObjectRef(kint::Object* object) : mObject(object) {
  kint::addRef(mObject);
}

Kintrovash::ObjectRef::ObjectRef(const ObjectRef& other) : mObject(other.mObject) {
  kint::addRef(mObject);
}

Kintrovash::ObjectRef& Kintrovash::ObjectRef::operator=(const ObjectRef& other) {
  kint::Object* old = mObject;
  mObject = other.mObject;
  // Counting the new object before releasing the old one keeps self-assignment from freeing it.
  kint::addRef(mObject);
  kint::releaseObject(old);
  return *this;
}

Kintrovash::ObjectRef::~ObjectRef() {
  kint::releaseObject(mObject);
}

Kintrovash::Iterator::Iterator(kint::Object* cell, int kind) : mCell(nextOfKind(cell, kind)), mKind(kind) {}

void Kintrovash::Iterator::next() {
  if (mCell.get() == nullptr) return;
  // The temporary counts the next cell before the old one is let go, so it survives even if the
  // old cell was its last holder.
  mCell = ObjectRef(nextOfKind(mCell.get()->mC, mKind));
}

kint::Object* Kintrovash::Iterator::value() const {
  return mCell.get() != nullptr ? kint::dereference(mCell.get()->mB.mObject) : nullptr;
}

Kintrovash::StringIterator::StringIterator(kint::Object* cell) : Iterator(cell, kStringTerms) {}

std::string Kintrovash::StringIterator::getString() const {
  return textOf(value());
}

Kintrovash::IntIterator::IntIterator(kint::Object* cell) : Iterator(cell, kIntTerms) {}

int Kintrovash::IntIterator::getInt() const {
  Object* integer = value();
  // Past the end there is no value and the result is 0, which looks the same as a stored 0.
  return integer != nullptr ? integer->mA.mInteger : 0;
}

Kintrovash::ListIterator::ListIterator(kint::Object* cell) : Iterator(cell, kListTerms) {}

Kintrovash::List Kintrovash::ListIterator::getList() const {
  return List(ObjectRef(value()));
}

Kintrovash::List::List() = default;

Kintrovash::List::List(const ObjectRef& head) : mHead(head), mAppend(nullptr), mAppendToHead(false) {}

Kintrovash::List::List(const List& other)
    : mHead(other.mHead), mAppend(other.mAppend), mAppendToHead(other.mAppendToHead) {}

Kintrovash::List& Kintrovash::List::operator=(const List& other) {
  if (this == &other) return *this;
  mHead = other.mHead;
  mAppend = other.mAppend;
  mAppendToHead = other.mAppendToHead;
  return *this;
}

Kintrovash::List::~List() = default;

void Kintrovash::List::assign(const ObjectRef& head) {
  mHead = head;
  // The old cells may be gone: the next term is found from the new head.
  if (!mAppendToHead) mAppend = nullptr;
}

void Kintrovash::List::append(const char* name, kint::Object* value) {
  // Holds a freshly made value through the call, so that it is released if the early return below
  // leaves it unused.
  kint::Ref held(value);
  // mAppend remembers the link filled by the last append, so a long list is not walked from its
  // head each time. The first append starts at the head; the next one finds its link filled and
  // takes one step to the empty end.
  Object** link = (mAppendToHead || mAppend == nullptr) ? &mHead.mObject : mAppend;
  // Another handle may have appended here since: go on to the end.
  while (*link != nullptr) {
    if (!kint::isList(*link)) return;  // the value read is no list
    link = &(*link)->mC;
  }
  kint::appendNamedTerm(link, value, name);
  mAppend = link;
  mAppendToHead = false;
}

void Kintrovash::List::addString(Name name, Text text) {
  append(name.get(), kint::makeCString(text.get()));
}
void Kintrovash::List::addString(Text text) {
  addString(Name(nullptr), text);
}
void Kintrovash::List::addInt(Name name, int value) {
  append(name.get(), kint::makeInteger(value));
}
void Kintrovash::List::addInt(int value) {
  addInt(Name(nullptr), value);
}
void Kintrovash::List::addChar(Name name, char value) {
  // A NUL character is stored as an empty string, which getChar reads back as NUL.
  append(name.get(), kint::makeString(value != '\0' ? 1 : 0, &value));
}
void Kintrovash::List::addChar(char value) {
  addChar(Name(nullptr), value);
}
void Kintrovash::List::addFloat(Name name, double value) {
  // Floats travel as text that getFloat parses again, so digits beyond the stream's default
  // precision are lost.
  std::string text = doubleText(value);
  append(name.get(), kint::makeString(text.size(), text.data()));
}
void Kintrovash::List::addFloat(double value) {
  addFloat(Name(nullptr), value);
}
void Kintrovash::List::addBool(Name name, bool value) {
  addInt(name, value ? 1 : 0);
}
void Kintrovash::List::addBool(bool value) {
  addBool(Name(nullptr), value);
}
void Kintrovash::List::addList(Name name, const List& list) {
  append(name.get(), list.mHead.get());
}
void Kintrovash::List::addList(const List& list) {
  addList(Name(nullptr), list);
}

kint::Object* Kintrovash::List::find(const char* name, int kind) const {
  // A null name means the same as an empty one: the first term of the wanted kind.
  if (name == nullptr) name = "";
  kint::Ref wanted(kint::makeCString(name));
  for (Object* cell = mHead.get(); kint::isList(cell); cell = cell->mC) {
    // The kind is tested before the name, so a term of the right name but another kind is passed
    // over: with port 80 followed by port "http", a string lookup of port finds "http".
    if (!isOfKind(cell->mB.mObject, kind)) continue;
    if (name[0] == '\0' || kint::compareObjects(cell->mA.mObject, wanted.get(), false) == 0) return cell;
  }
  return nullptr;
}

bool Kintrovash::List::lookupString(Name name, std::string& text) const {
  Object* cell = find(name.get(), kStringTerms);
  // On failure text is left as it was; getString is the variant that clears it.
  if (cell == nullptr) return false;
  text = textOf(cell->mB.mObject);
  return true;
}

bool Kintrovash::List::lookupInt(Name name, int& value) const {
  Object* cell = find(name.get(), kIntTerms);
  if (cell == nullptr) return false;
  value = kint::dereference(cell->mB.mObject)->mA.mInteger;
  return true;
}

bool Kintrovash::List::lookupList(Name name, List& list) const {
  Object* cell = find(name.get(), kListTerms);
  if (cell == nullptr) return false;
  list = List(ObjectRef(kint::dereference(cell->mB.mObject)));
  return true;
}

void Kintrovash::List::getString(Name name, std::string& text) const {
  if (!lookupString(name, text)) text.clear();
}

bool Kintrovash::List::getInt(Name name, int& value) const {
  if (lookupInt(name, value)) return true;
  value = 0;
  return false;
}

bool Kintrovash::List::getInt(Name name, unsigned int& value) const {
  int signedValue = 0;
  bool found = getInt(name, signedValue);
  // A negative term wraps: with 32-bit integers, -1 becomes 4294967295.
  value = static_cast<unsigned int>(signedValue);
  return found;
}

void Kintrovash::List::getList(Name name, List& list) const {
  if (!lookupList(name, list)) list = List(ObjectRef());
}

void Kintrovash::List::getBool(Name name, bool& value) const {
  int integer = 0;
  getInt(name, integer);
  value = integer != 0;
}

void Kintrovash::List::getFloat(Name name, float& value) const {
  std::string text;
  getString(name, text);
  // strtod gives 0 for text that does not start with a number, the same result as for a missing
  // term.
  value = static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void Kintrovash::List::getChar(Name name, char& value) const {
  std::string text;
  getString(name, text);
  value = text.empty() ? '\0' : text[0];
}

Kintrovash::StringIterator Kintrovash::List::beginStrings() const {
  return StringIterator(mHead.get());
}

Kintrovash::IntIterator Kintrovash::List::beginInts() const {
  return IntIterator(mHead.get());
}

Kintrovash::ListIterator Kintrovash::List::beginLists() const {
  return ListIterator(mHead.get());
}

bool Kintrovash::List::readFile(const std::string& path, std::ostream& errors) {
  return readWith(path, errors, nullptr);
}

bool Kintrovash::List::readFile(const std::string& path, std::ostream& errors, std::ostream& trace) {
  return readWith(path, errors, &trace);
}

bool Kintrovash::List::readWith(const std::string& path, std::ostream& errors, std::ostream* trace) {
  kint::setErrorStream(errors);
  kint::setTraceStream(trace);
  kint::Ref value;
  try {
    value = kint::readListFile(path.c_str());
  } catch (const kint::KintError&) {
    value = kint::Ref();
  } catch (const std::bad_alloc&) {
    kint::reportOutOfMemory();
    value = kint::Ref();
  }
  // Assigned after a failure too, so a failed read leaves the list empty rather than with its old
  // terms. A file whose value is nil also returns false.
  assign(ObjectRef(value.get()));
  mCutLines = kint::cutTokenLines();
  return value.get() != nullptr;
}

bool Kintrovash::List::print(std::ostream& out) const {
  Object* offending = nullptr;
  // The check comes before any output, so nothing is written for a value that could not be read
  // back.
  if (!kint::readsBack(mHead.get(), &offending)) return false;
  kint::printValueIndented(mHead.get(), out, 0);
  return true;
}

Kintrovash::Kintrovash() = default;

Kintrovash::~Kintrovash() {
  kint::Cleanup<kint::kEmbeddingCleanups>::runAll();
  kint::clearFileDict();
}

void Kintrovash::setTrace(std::ostream& trace, const std::string& letters) {
  kint::setTraceStream(&trace);
  // The letters are only stored here; runTemplate installs them at the start of each run.
  mLetters = letters;
}

int Kintrovash::runTemplate(const std::string& path, const List& args, std::ostream& out, std::ostream& err) {
  kint::setOptionLetters(mLetters.c_str());
  // The template finds its arguments through this variable, so it is set before the run, and set
  // to nil afterwards so that it no longer holds the caller's list.
  kint::assignVariable(kint::speclistVariable(), args.head().get());
  kint::setOutputStream(out);
  kint::setErrorStream(err);
  kint::setRunLevel(0);
  int result = -1;
  try {
    result = kint::runTemplateFile(path.c_str());
    out.flush();
    err.flush();
  } catch (const kint::KintError&) {
    result = -1;
  } catch (const std::bad_alloc&) {
    kint::reportOutOfMemory();
    result = -1;
  }
  // Reached after success and after both caught errors, so the state of this run is cleaned up
  // before the next one.
  kint::Cleanup<kint::kRunCleanups>::runAll();
  kint::assignVariable(kint::speclistVariable(), nullptr);
  return result;
}
