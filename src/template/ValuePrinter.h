#ifndef QV_TEMPLATE_VALUEPRINTER_H
#define QV_TEMPLATE_VALUEPRINTER_H

#include <iosfwd>

namespace kint {

struct Object;

// Values are printed and generated at most this deep (lists in lists, a
// list that holds a variable holding the list itself); below the parser's
// nesting limit, so that whatever reads back is read again.
constexpr int kMaxValueDepth = 200;

// Writes a value in the one-line text form of lists, the form list files
// are read back from: nil, integers in decimal, strings as quoted runs and
// x"..." hex runs joined by " & ", ranges as "low .. high", lists as
// "(name => value, ...)". Symbols (in messages and traces) show their name
// and what they stand for. What lies deeper than kMaxValueDepth shows as
// "...". Returns the number of characters written.
int printValue(Object* value, std::ostream& stream);

// The indented form list files and saved documents are written in: a list
// holding a list writes each term on a line of its own, indented by four
// blanks a level; any other value is written in the one-line form. Nothing
// follows the closing parenthesis.
int printValueIndented(Object* value, std::ostream& stream, int indentation);

// True when the text form of the value reads back as the same value: every
// term name is an identifier short enough to be one token, nothing is a
// symbol and nothing lies deeper than kMaxValueDepth. Otherwise false, with
// the term name or value that is not.
bool readsBack(Object* value, Object** offending);

// While one exists, variables print their name only, not " -> " and their
// value (used by the dump of opcode chains).
class VariableValuesHidden {
public:
  VariableValuesHidden();
  ~VariableValuesHidden();
  VariableValuesHidden(const VariableValuesHidden&) = delete;
  VariableValuesHidden& operator=(const VariableValuesHidden&) = delete;

private:
  bool mSaved;
};

}  // namespace kint

#endif
