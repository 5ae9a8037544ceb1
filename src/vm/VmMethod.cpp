/*
 * Collects a method's parameter types, compares signatures and prints a method as one line of
 * text. Each addField call appends one type, so the order of the calls is the parameter order that
 * sameSignature compares and operator<< prints.
 */
#include "vm/VmMethod.h"

#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "vm/VmCode.h"
#include "vm/VmField.h"

#include <ostream>
#include <sstream>

namespace {
const char* const kUnnamed = "Unnamed";
}

// Null when there is no code or when it is not a VmCode, so callers test the result.
VmCode* VmCodeAddress::getCode() const { return dynamic_cast<VmCode*>(code); }

VmMethod::VmMethod(const VmCodeAddress& address) : mName(kUnnamed), mCodeAddress(address) {}

VmMethod::~VmMethod() = default;

VmFieldParent::~VmFieldParent() = default;

int32_t VmMethod::param_count() const {
  const int32_t count = static_cast<int32_t>(mParams.size());
  if (ErrorLog::isEnabled('P')) {
    std::ostringstream line;
    line << "VmMethod(" << mName << " at " << static_cast<const void*>(this) << ")::param_count() returning " << count;
    ErrorLog::printString(line.str());
  }
  return count;
}

ChuffObj& VmMethod::addField(int32_t fieldID, const std::string& name, const VmField& field) {
  // Made on the first call and never deleted, so the reference handed back stays valid; every
  // method returns the same object.
  static ChuffObj* placeholder = new ChuffObj;
  // Only the type is kept; the ID and the name go no further than the trace line.
  mParams.push_back(field.getType());
  if (ErrorLog::isEnabled('P')) {
    std::ostringstream line;
    line << "VmMethod(" << mName << " at " << static_cast<const void*>(this) << ")::addField(" << fieldID << ", "
         << name << ", " << mParams.back() << "): now " << mParams.size() << " params";
    ErrorLog::printString(line.str());
  }
  return *placeholder;
}

bool VmMethod::sameSignature(const VmMethod& a, const VmMethod& b) {
  // The code address and the public flag do not count, so two methods with different code can
  // still match.
  return sameNameIgnoringCase(a.mName, b.mName) && a.mType == b.mType && a.mParams == b.mParams;
}

std::ostream& operator<<(std::ostream& out, const VmMethod& method) {
  if (method.getType().getType() == VMUNKNOWN) {
    out << "SUB ";
  } else {
    out << method.getType() << " function ";
  }
  out << method.getName() << "(";
  for (auto it = method.param_begin(); it != method.param_end(); ++it) {
    if (it != method.param_begin()) out << ", ";
    out << *it;
  }
  const VmCode* code = method.getCodeAddress().getCode();
  out << "): offset " << std::hex << method.getCodeAddress().offset << std::dec << " in "
      << (code != nullptr ? code->getName() : std::string());
  return out;
}
