/*
 * Implements the base that named program entities share, with defaults for symbols that generate
 * no code and write no chunk. It also builds member records and narrows values to the 16 bits that
 * compiled-class files hold, throwing rather than cutting off bits.
 */
#include "language/Symbol.h"

#include "assets/ChuffError.h"
#include "language/TypeInfo.h"
#include "util/NameTable.h"

#include <sstream>

// Symbols made this way fall into kOtherCategory; derived classes pass their own category to the
// protected constructor.
Symbol::Symbol(std::string name, TypeInfo* type, int token) : Symbol(std::move(name), type, token, kOtherCategory) {}

Symbol::Symbol(std::string name, TypeInfo* type, int token, int category)
    : mCategory(category), mName(std::move(name)), mType(type), mToken(token) {}

Symbol::~Symbol() = default;
Operand::~Operand() = default;

std::string Symbol::toString() const {
  std::ostringstream text;
  text << mName << " (0x" << std::hex << mID << ")";
  return text.str();
}

void Symbol::setParent(Symbol* parent) { mParent = parent; }
Symbol* Symbol::getParent() const { return mParent; }
void Symbol::gen(CodeStream&) {}
void Symbol::setID(int id) { mID = id; }
int Symbol::getID() const { return mID; }
bool Symbol::walk(ClassWalker&, int, bool) { return true; }
bool Symbol::writeVMF(ChuffChunkWriter&, bool) { return true; }
int Symbol::getCategory() const { return mCategory; }

bool Symbol::nameEquals(const std::string& name) const { return namesEqual(mName, name); }

bool Symbol::namesEqual(const std::string& a, const std::string& b) { return sameNameIgnoringCase(a, b); }

// Throws ChuffOError when the ID does not fit in 16 bits. The record stores privacy, the reverse
// of mIsPublic.
VmfMemberRecord Symbol::memberRecord() const {
  VmfMemberRecord record;
  record.mMemberID = vmfWord(mID);
  record.mPrivate = !mIsPublic;
  record.mName = mName;
  return record;
}

// 65535 passes, while 65536 and -1 throw.
uint16_t vmfWord(int value) {
  if (value < 0 || value > UINT16_MAX) throw ChuffOError();
  return static_cast<uint16_t>(value);
}

// Signed range, as type codes can be negative: String's -4 passes, 32768 throws.
int16_t vmfTypeCode(int value) {
  if (value < INT16_MIN || value > INT16_MAX) throw ChuffOError();
  return static_cast<int16_t>(value);
}

int16_t vmfTypeCode(const TypeInfo* type) { return type ? vmfTypeCode(type->getVmType()) : 0; }
