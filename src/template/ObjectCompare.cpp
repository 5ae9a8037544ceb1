/*
 * Compares two template values and gives -1, 0 or 1, or kUnordered when neither comes first.
 * compareObjects follows variables on both sides and chooses by kind, while ranges and lists call
 * back into it for their ends and elements. Each mixed pair is worked out with the higher kind on
 * the left; the other way round the arguments are swapped and the result negated. No references
 * are taken, which lets temporary strings on the stack take part.
 */
#include "template/ObjectCompare.h"

#include "template/ErrorReport.h"
#include "template/Object.h"

#include <cstdint>

namespace kint {

namespace {

// Compared rather than subtracted, since a difference such as INT32_MIN - 1 would overflow.
int sign(int32_t a, int32_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Upper case in the C locale, on the character taken as a signed byte.
int upperSigned(char c) {
  int value = static_cast<signed char>(c);
  return (value >= 'a' && value <= 'z') ? value - ('a' - 'A') : value;
}

int compareRangeWithValue(Object* range, Object* b, bool exact) {
  int r = compareObjects(range->mA.mObject, b, exact);
  if (r != -1 && r != 0) return r;
  int s = compareObjects(range->mB.mObject, b, exact);
  return (s == 0 || s == 1) ? 0 : s;
}

// One range is greater only if neither end is lower: 1..5 against 3..9 gives -1, but 1..9 against
// 3..5 is unordered because it encloses the other.
int compareRanges(Object* a, Object* b, bool exact) {
  int h = compareObjects(a->mB.mObject, b->mB.mObject, exact);
  int l = compareObjects(a->mA.mObject, b->mA.mObject, exact);
  switch (h) {
    case 0:
      return l;
    case 1:
      return (l == 0 || l == 1) ? 1 : kUnordered;
    case -1:
      return (l == -1 || l == 0) ? -1 : kUnordered;
    default:
      return h;
  }
}

// Only equality counts, so the result is 0 or kUnordered. Elements may be lists themselves, and
// two lists are equal when they share an element: (1 2) equals (2 3).
int compareMembership(Object* list, Object* b, bool exact) {
  for (Object* cell = list; isList(cell); cell = cell->mC) {
    if (compareObjects(cell->mB.mObject, b, exact) == 0) return 0;
  }
  return kUnordered;
}

}  // namespace

int compareObjects(Object* a, Object* b, bool exact) {
  a = dereference(a);
  b = dereference(b);
  uint8_t kindA = kindOf(a);
  uint8_t kindB = kindOf(b);
  switch (kindA) {
    case KindNil:
      if (kindB == KindNil) return 0;
      return -compareObjects(b, a, exact);
    case KindInteger:
      if (kindB == KindNil) return 1;
      if (kindB == KindInteger) return sign(a->mA.mInteger, b->mA.mInteger);
      return -compareObjects(b, a, exact);
    case KindString:
      if (kindB == KindNil) return 1;
      if (kindB == KindInteger) {
        int32_t value = 0;
        // "12" equals 12 and an empty string counts as 0, while "12a" has no order against a
        // number.
        return digitValue(a, &value) ? sign(value, b->mA.mInteger) : kUnordered;
      }
      if (kindB == KindString) {
        return compareText(a->mB.mBytes, a->mA.mLength, b->mB.mBytes, b->mA.mLength, exact);
      }
      return -compareObjects(b, a, exact);
    case KindRange:
      if (kindB == KindNil || kindB == KindInteger || kindB == KindString) {
        return compareRangeWithValue(a, b, exact);
      }
      if (kindB == KindRange) return compareRanges(a, b, exact);
      return -compareObjects(b, a, exact);
    case KindList:
      return compareMembership(a, b, exact);
    default:
      executeError("comparing bad object %O", a);
  }
}

int compareWithText(Object* object, const char* text) {
  Object temporary;
  makeTemporaryString(&temporary, text);
  return compareObjects(object, &temporary, true);
}

int matchText(Object* object, const char* text) {
  Object temporary;
  makeTemporaryString(&temporary, text);
  return compareObjects(object, &temporary, false);
}

int compareText(const char* a, size_t aLength, const char* b, size_t bLength, bool exact) {
  // Swaps so that a is the shorter text. "ab" equals "ab  " but comes before "abc".
  if (aLength > bLength) return -compareText(b, bLength, a, aLength, exact);
  for (size_t i = 0; i < aLength; ++i) {
    int ca = exact ? static_cast<signed char>(a[i]) : upperSigned(a[i]);
    int cb = exact ? static_cast<signed char>(b[i]) : upperSigned(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  for (size_t i = aLength; i < bLength; ++i) {
    if (b[i] != ' ') return -1;
  }
  return 0;
}

}  // namespace kint
