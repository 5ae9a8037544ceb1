/*
 * Writes a declared type as text: codes above 0 are looked up as loaded classes, the rest in
 * VmType's name table, and toString runs the same operator into a string.
 */
#include "vm/VmTypeSpec.h"

#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

#include <ostream>
#include <sstream>

namespace {

void printMapped(std::ostream& out, int16_t code) {
  const char* name = VmType::getTypeName(code);
  if (*name != '\0') {
    out << name;
  } else {
    out << "<<unknown type value " << code << ">>";
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const VmTypeSpec& spec) {
  const int16_t code = spec.getType();
  if (code > 0) {
    // Looked up at each print, so the text depends on which classes are loaded at that moment.
    const VmClass* cls = VmCodeManager::getInstance().findClass(code);
    if (cls != nullptr) {
      out << cls->getName();
    } else {
      out << "<<unknown class ID " << code << ">>";
    }
    return out;
  }
  printMapped(out, code);
  if (code == VMARRAY) {
    out << " of ";
    printMapped(out, spec.getElementType());
  }
  return out;
}

std::string toString(const VmTypeSpec& spec) {
  std::ostringstream text;
  text << spec;
  return text.str();
}
