/*
 * Collects old-to-new member IDs per class while records are read, then applies them to the
 * operands in the code bytes. selectClass or setCurrentClass must come before addPatch, which
 * writes through the iterator they leave behind. Lookups take the class number explicitly and do
 * not depend on the current class.
 */
#include "vm/FixIDsMap.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "vm/LoaderPatchTable.h"

#include <cstdio>
#include <string>

namespace {

constexpr size_t kOperandSize = 2;
constexpr unsigned kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

std::string hex4(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

}  // namespace

LoaderPatchTable::~LoaderPatchTable() = default;

FixIDsMap::~FixIDsMap() = default;

bool FixIDsMap::selectClass(uint16_t classID) {
  // This test precedes the cleanup, so selecting the current class again returns false and keeps
  // its entry even when it is empty.
  if (mMap.count(classID) != 0) return false;
  if (mCurrentValid && mCurrent->second.empty()) {
    mMap.erase(mCurrent);
    mCurrentValid = false;
  }
  mCurrent = mMap.emplace(classID, IDMap()).first;
  mCurrentValid = true;
  return true;
}

// An existing entry keeps its renumberings, and an empty entry left by the previous class is not
// dropped.
void FixIDsMap::setCurrentClass(uint16_t classID) {
  mCurrent = mMap.emplace(classID, IDMap()).first;
  mCurrentValid = true;
}

bool FixIDsMap::addPatch(uint16_t oldID, uint16_t newID) {
  QV_ASSERT(mCurrentValid);
  if (!mCurrentValid) return false;
  if (ErrorLog::isEnabled('T')) {
    ErrorLog::printString("FixIDsMap::addPatch: for class " + std::to_string(mCurrent->first) + ", change ID " +
                          std::to_string(oldID) + " to " + std::to_string(newID));
  }
  // emplace does not overwrite: after 7 to 9, adding 7 to 9 again succeeds, while 7 to 10 fails
  // and leaves 9.
  const auto inserted = mCurrent->second.emplace(oldID, newID);
  return inserted.second || inserted.first->second == newID;
}

uint16_t FixIDsMap::lookup(uint16_t classID, uint16_t oldID) const {
  const bool trace = ErrorLog::isEnabled('T');
  const std::string where =
      trace ? "FixIDsMap::lookup(" + std::to_string(classID) + "," + std::to_string(oldID) + ")" : "";
  const auto cls = mMap.find(classID);
  if (cls == mMap.end()) {
    if (trace) ErrorLog::printString(where + " didn't find class " + std::to_string(classID));
    return oldID;
  }
  const auto id = cls->second.find(oldID);
  if (id == cls->second.end()) {
    if (trace) ErrorLog::printString(where + " didn't find old ID " + std::to_string(oldID));
    return oldID;
  }
  if (trace) ErrorLog::printString(where + " returning " + std::to_string(id->second));
  return id->second;
}

void FixIDsMap::lookup(std::vector<uint8_t>& code, const LoaderPatchTable& table) const {
  for (const LoaderPatchTable::Entry& entry : table.entries()) {
    // The offset is compared first so that the unsigned subtraction cannot wrap. In 10 bytes of
    // code, offset 8 fits and offset 9 is skipped.
    if (entry.mOffset > code.size() || code.size() - entry.mOffset < kOperandSize) continue;
    uint8_t* operand = &code[entry.mOffset];
    // Operands are stored low byte first: bytes 34 12 in hex read as 1234.
    const uint16_t oldID = static_cast<uint16_t>(operand[0] | (operand[1] << kByteBits));
    // IDs are mapped one step only: with 5 to 6 and 6 to 7, operand 5 becomes 6. A second pass
    // over the same code would turn that into 7, so the rewrite must run once.
    const uint16_t newID = lookup(static_cast<uint16_t>(entry.mClass), oldID);
    if (newID == oldID) continue;
    operand[0] = static_cast<uint8_t>(newID & kByteMask);
    operand[1] = static_cast<uint8_t>(newID >> kByteBits);
    if (ErrorLog::isEnabled('Z')) {
      ErrorLog::printString("Patching " + hex4(entry.mOffset) + ": operand " + std::to_string(oldID) + " to " +
                            std::to_string(newID));
    }
  }
}

size_t FixIDsMap::count() const {
  size_t total = 0;
  for (const auto& cls : mMap) total += cls.second.size();
  return total;
}
