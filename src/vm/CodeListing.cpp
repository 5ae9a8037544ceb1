/*
 * Prints loaded code as text and works out on which line a given instruction lands. printListing
 * runs the constants, the classes and the byte code in that order; the first two add the lines
 * they write to a running total, and printCode counts those before the wanted offset. A change to
 * the text that adds or drops a line break therefore needs the matching count changed. The
 * single-instruction methods stand apart and serve callers that step through code by offset.
 */
#include "vm/CodeListing.h"

#include "util/ErrorLog.h"
#include "vm/Opcode.h"
#include "vm/OpcodeInfo.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <iomanip>
#include <iterator>
#include <list>
#include <ostream>
#include <vector>

namespace {

// The 3 added to the number of values covers "const", "endconst" and the empty line, so two
// integers count as 5 lines. An empty pool writes and counts nothing.
template <typename T>
void printConstantBlock(std::ostream& out, const std::vector<T>& values, const char* typeName, int32_t& lines) {
  if (values.empty()) return;
  out << "const \n";
  for (size_t i = 0; i < values.size(); ++i) out << "  " << i << ": " << typeName << " " << values[i] << "\n";
  out << "endconst\n\n";
  lines += static_cast<int32_t>(values.size()) + 3;
}

// The indented line start for a field, with booleans listed as int. Null tells printClasses that
// the type has no listed form.
const char* fieldLine(VmType type) {
  switch (type.getTypeID()) {
    case VMINT:
    case VMBOOL:
      return "      int ";
    case VMFLOAT:
      return "      float ";
    case VMSTRING:
      return "      string ";
    case VMARRAY:
      return "      array ";
    default:
      return nullptr;
  }
}

// The mnemonic as the listing writes it.
const char* listedMnemonic(uint8_t opcode, const OpcodeInfo& info) {
  switch (opcode) {
    case OPCODE_LDICONST_M1:
      return "ldiconst_mi";
    case OPCODE_TRY:
      return "Opcode try unsupported.";
    case OPCODE_CATCH:
      return "Opcode catch unsupported.";
    default:
      return info.getLowerMnemonic().c_str();
  }
}

}  // namespace

// The closing empty line is left out of the count because it follows the code. With 5 lines of
// constants, no classes and two one-line instructions before the offset, line becomes 7.
bool CodeListing::printListing(std::ostream& out, int32_t offset, int32_t& line, bool showOffsets) const {
  int32_t lines = 0;
  printConstants(out, lines);
  printClasses(out, lines);
  int32_t before = 0;
  printCode(out, showOffsets, offset, before);
  out << "\n";
  line = lines + before;
  return true;
}

bool CodeListing::printConstants(std::ostream& out, int32_t& lines) const {
  printConstantBlock(out, mCode.getIntConsts(), "integer", lines);
  printConstantBlock(out, mCode.getFloatConsts(), "float", lines);
  printConstantBlock(out, mCode.getStringConsts(), "string", lines);
  return true;
}

// Adds to lines rather than setting it, so the caller supplies the start value. A single class
// with one method and one field takes 11 lines: 1 for "obj", 8 for the class and 2 for the end.
bool CodeListing::printClasses(std::ostream& out, int32_t& lines) const {
  const std::list<VmClass>& classes = mCode.getClasses();
  if (classes.size() < 2) return true;
  out << "obj\n";
  ++lines;
  // The first class is the placeholder of class number 0.
  for (auto it = std::next(classes.begin()); it != classes.end(); ++it) {
    const VmClass& cls = *it;
    out << "  class " << cls.getName();
    const VmClass* parent = cls.getParent();
    if (parent != nullptr) out << " extends class " << parent->getName();
    out << "\n    methods:\n";
    // The class line and "methods:"; the 2 further down stands for the empty line and "fields:".
    lines += 2;
    for (const auto& method : cls.getMethods()) {
      out << "      " << method.second.getName() << "\n";
      ++lines;
    }
    out << "\n    fields:\n";
    lines += 2;
    for (const auto& field : cls.getFields()) {
      const char* prefix = fieldLine(field.second.getType().getType());
      if (prefix != nullptr) {
        out << prefix << field.first << "\n";
      } else {
        out << "      unknown field \n";
        ErrorLog::printError("VmCode::printClasses: Field not recognized.\n");
      }
      // Counted for unknown fields as well, since they also take a line.
      ++lines;
    }
    out << "  endclass\n\n";
    lines += 2;
  }
  out << "endobj\n\n";
  lines += 2;
  return true;
}

// The opcode must have an operand, and all its bytes must lie inside the code; printCode checks
// both before calling. For the constant loads the operand is an index, and the constant it selects
// is shown instead.
void CodeListing::printOperand(std::ostream& out, uint8_t opcode, const uint8_t* operand) const {
  const OpcodeInfo& info = OpcodeInfo::lookup(opcode);
  out << ' ';
  switch (opcode) {
    case OPCODE_LDIC1:
    case OPCODE_LDIC2:
      out << mCode.getIntConst(static_cast<int32_t>(info.getOperand()->decode(operand)));
      return;
    case OPCODE_LDFC1:
    case OPCODE_LDFC2:
      out << mCode.getFloatConst(static_cast<int32_t>(info.getOperand()->decode(operand)));
      return;
    case OPCODE_LDSC1:
    case OPCODE_LDSC2:
      out << mCode.getStringConst(static_cast<int32_t>(info.getOperand()->decode(operand)));
      return;
    default:
      info.getOperand()->print(out, operand);
      return;
  }
}

// Unlike the other counters, before is reset here. An offset inside an instruction counts that
// instruction too, so the result then points at the line after it.
bool CodeListing::printCode(std::ostream& out, bool showOffsets, int32_t offset, int32_t& before) const {
  const std::vector<uint8_t>& bytes = mCode.getCodeBytes();
  const int32_t size = mCode.getCodeSize();
  before = 0;
  int32_t ip = 0;
  while (ip < size) {
    if (ip < offset) ++before;
    if (showOffsets) {
      // The fill character and the number base stay set on a stream, so both are put back; the
      // width lapses by itself. Offset 26 prints as 001a.
      out << std::hex << std::setw(4) << std::setfill('0') << ip << std::setfill(' ') << std::dec << ":\t   ";
    } else {
      out << "\t";
    }
    const uint8_t opcode = bytes[static_cast<size_t>(ip)];
    const OpcodeInfo& info = OpcodeInfo::lookup(opcode);
    if (!info.isDefined()) {
      out << "Unknown opcode: " << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(opcode)
          << std::setfill(' ') << std::dec << "\n\n";
      ErrorLog::printError("VmCode::printCode: Opcode (%02x) not found.\n", opcode);
      // An undefined byte writes two lines, and the top of the loop has counted only the first.
      if (ip < offset) ++before;  // the empty line after it
      ++ip;
      continue;
    }
    out << listedMnemonic(opcode, info);
    const int32_t length = info.getLength();
    // Has to come before printOperand, which reads the bytes after the opcode. With 10 bytes of
    // code, a 3-byte instruction at 8 has only 2 left and ends the listing.
    if (length > size - ip) {
      // The code ends inside the operand.
      out << " <truncated>\n";
      break;
    }
    if (info.getOperand() != nullptr) printOperand(out, opcode, bytes.data() + ip + 1);
    out << "\n";
    // The length includes the opcode byte; a length of 0 would keep the loop from advancing.
    ip += length;
  }
  return true;
}

// An offset outside the code prints nothing and comes back unchanged, so a caller's loop must test
// the range itself. A cut-off instruction returns the code size, which ends such a walk.
int32_t CodeListing::printInstruction(std::ostream& out, int32_t offset) const {
  const int32_t size = mCode.getCodeSize();
  if (offset < 0 || offset >= size) return offset;
  const uint8_t* code = mCode.getCodeBytes().data() + offset;
  const OpcodeInfo& info = OpcodeInfo::lookup(*code);
  if (info.getLength() > size - offset) {
    out << info.getLowerMnemonic() << " <truncated>";
    return size;
  }
  const uint8_t* start = code;
  // Moves code past the bytes it printed; the distance from start gives the next offset.
  info.print(out, code);
  return offset + static_cast<int32_t>(code - start);
}

// 0 means the offset is outside the code. The length is not cut at the end of the code, so offset
// plus length may exceed the size.
int32_t CodeListing::instructionLength(int32_t offset) const {
  if (offset < 0 || offset >= mCode.getCodeSize()) return 0;
  return OpcodeInfo::lookup(mCode.getCodeBytes()[static_cast<size_t>(offset)]).getLength();
}
