/*
 * Holds what the instruction kinds share: the offset, the listing line and the writing of a number
 * with a 16-bit operand. Constructing an instruction may widen the mnemonic column, and
 * paddedMnemonic reads that width when the text is asked for, so a listing lines up if it is
 * printed after its instructions are made. The width and the label counter are static, shared by
 * all streams, so resetCounters belongs before a compilation's first instruction.
 */
#include "language/OpCode.h"

#include "assets/ChuffError.h"
#include "assets/ChuffField.h"
#include "language/CodeStreamAssert.h"

#include <cctype>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace {

// Zero before any prototype is constructed (constant initialisation).
size_t sLongestMnemonic = 0;
int sLabelCounter = 0;

// The listing puts a comment at this column, or on a line of its own when
// the instruction's text reaches past it.
constexpr size_t kCommentColumn = 30;
constexpr size_t kOwnLineColumn = 31;

}  // namespace

OpCode::OpCode(uint8_t number, const char* mnemonic) : mNumber(number), mMnemonic(mnemonic ? mnemonic : "") {
  sLongestMnemonic = std::max(sLongestMnemonic, std::strlen(mMnemonic));
}

OpCode::~OpCode() = default;

void OpCode::addPatches(CodeStream&) const {}

void OpCode::setOffset(int32_t newOffset) {
  QV_CODESTREAM_ASSERT(newOffset >= 0);
  mOffset = newOffset;
}

void OpCode::resetCounters() {
  sLongestMnemonic = 0;
  sLabelCounter = 0;
}

size_t OpCode::longestMnemonic() { return sLongestMnemonic; }

int OpCode::nextLabelNumber() { return ++sLabelCounter; }

std::string OpCode::paddedMnemonic() const {
  std::string padded(mMnemonic);
  // The step through unsigned char is needed because tolower is undefined for negative values
  // other than EOF.
  for (char& c : padded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With a longest mnemonic of 7, one of 4 letters gets 4 blanks, and the longest still gets one
  // before its operand.
  if (padded.size() < sLongestMnemonic + 1) padded.append(sLongestMnemonic + 1 - padded.size(), ' ');
  return padded;
}

std::string OpCode::hexOffset(int32_t offset) {
  std::ostringstream out;
  // The width is a minimum: 26 gives 001a, while an offset above ffff takes more digits.
  out << std::hex << std::setw(4) << std::setfill('0') << offset;
  return out.str();
}

void OpCode::print(std::ostream& out) const {
  std::string line = text();
  out << hexOffset(mOffset) << ":    " << line;
  if (!mComment.empty()) {
    // A text of 10 characters starts at column 14 and gets 17 filling blanks; one of 27 gets none,
    // and from 28 on the comment moves to the next line.
    size_t column = 4 + line.size();
    if (column > kOwnLineColumn) {
      out << '\n';
      column = 0;
    }
    out << "     ";
    for (; column <= kCommentColumn; ++column) out << ' ';
    out << " // " << mComment;
  }
  out << '\n';
}

bool OpCode::writeWithWord(ChuffOStream& out, int value) const {
  // Checked before the number is written, so a rejected value leaves no partial instruction, and
  // the cast below cannot truncate.
  if (value < 0 || value > UINT16_MAX) throw ChuffOError();
  ChuffU8(mNumber).write(out);
  ChuffU16(static_cast<uint16_t>(value)).write(out);
  return out.good();
}
