#ifndef QV_TEMPLATE_OBJECTCOMPARE_H
#define QV_TEMPLATE_OBJECTCOMPARE_H

#include <cstddef>

namespace kint {

struct Object;

// Results of compareObjects besides -1, 0 and 1: the two values are not
// ordered against each other. -2 is 2 seen from the other side.
constexpr int kUnordered = 2;

// The comparison of the language. exact false ignores letter case in texts.
// A list equals a value when one of its elements does; a range equals a
// value that lies within it; nil comes before every integer and string.
int compareObjects(Object* a, Object* b, bool exact);
int compareWithText(Object* object, const char* text);  // letter case counts
int matchText(Object* object, const char* text);        // letter case ignored

// Texts compare character by character; trailing blanks never matter and a
// shorter text sorts first.
int compareText(const char* a, size_t aLength, const char* b, size_t bLength, bool exact);

}  // namespace kint

#endif
