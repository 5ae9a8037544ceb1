#ifndef QV_TEMPLATE_VALUEPRINTER_H
#define QV_TEMPLATE_VALUEPRINTER_H

#include <iosfwd>

namespace kint {

struct Object;

// Writes a value in the one-line text form of lists, the form list files
// are read back from: nil, integers in decimal, strings as quoted runs and
// x"..." hex runs joined by " & ", ranges as "low .. high", lists as
// "(name => value, ...)". Symbols (in messages and traces) show their name
// and what they stand for. Returns the number of characters written.
int printValue(Object* value, std::ostream& stream);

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
