/*
 * Describes a field by its declared type code alone, as one fixed line of text; whether it is
 * public does not show.
 */
#include "vm/VmField.h"

#include <ostream>

VmField::~VmField() = default;

void VmField::print(std::ostream& out) const {
  const char* text = nullptr;
  switch (mType.getType().getTypeID()) {
    case VMINT:
    case VMBOOL:
      text = "VmField type is integer";
      break;
    case VMFLOAT:
      text = "VmField type is float ";
      break;
    case VMARRAY:
      text = "VmField type is array ";
      break;
    case VMSTRING:
      text = "VmField type is string ";
      break;
    case VMHANDLER:
      text = "VmField type is handler ";
      break;
    // Leaves before the insertion below, since text is still null here and a stream needs a valid
    // string.
    default:
      return;
  }
  out << text << "\n";
}
