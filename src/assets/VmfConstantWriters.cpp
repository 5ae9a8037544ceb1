/*
 * Collects constants by type and writes them as chunks, skipping empty lists. Integers and floats
 * are split into an ID list and a value list matched only by position, so both must grow together;
 * strings are sorted by length into one SS chunk or separate ST chunks.
 */
#include "assets/VmfConstantWriters.h"

ConstantStrings::~ConstantStrings() = default;
ShortStrings::~ShortStrings() = default;
LongStrings::~LongStrings() = default;

// An empty list counts as success, so the && chain in ConstantChunkSet::write goes on to the next
// list.
bool ShortStrings::write() { return mEntries.empty() || ChuffChunkWriter::write(); }

bool ShortStrings::writeBody(ChuffOStream& out) {
  for (const Entry& entry : mEntries) {
    ChuffU16(entry.mID).write(out);
    ChuffString8(entry.mText).write(out);
  }
  return true;
}

std::string ShortStrings::chunkType() const { return "SS"; }

bool LongStrings::write() {
  // mCurrent tells writeBody which entry to emit, as each pass writes one chunk.
  for (mCurrent = 0; mCurrent < mEntries.size(); ++mCurrent) {
    if (!ChuffChunkWriter::write()) return false;
  }
  return true;
}

bool LongStrings::writeBody(ChuffOStream& out) {
  const Entry& entry = mEntries.at(mCurrent);
  ChuffU16(entry.mID).write(out);
  out.writeBytes(entry.mText);
  return true;
}

std::string LongStrings::chunkType() const { return "ST"; }

ConstantChunkSet::ConstantChunkSet(Chuff& chuff)
    : mIntegerIDs(chuff, "II"),
      mIntegers(chuff, "IC"),
      mFloatIDs(chuff, "FI"),
      mFloats(chuff, "FC"),
      mShortStrings(chuff),
      mLongStrings(chuff) {}

void ConstantChunkSet::addInteger(uint16_t id, int32_t value) {
  mIntegerIDs.add(id);
  mIntegers.add(value);
}

void ConstantChunkSet::addFloat(uint16_t id, float value) {
  mFloatIDs.add(id);
  mFloats.add(value);
}

void ConstantChunkSet::addString(uint16_t id, const std::string& text) {
  // A text of 255 bytes still fits the 8-bit length in SS; one of 256 goes to ST.
  if (text.size() >= kVmfLongString) {
    mLongStrings.add(id, text);
  } else {
    mShortStrings.add(id, text);
  }
}

bool ConstantChunkSet::write() {
  return mIntegerIDs.write() && mIntegers.write() && mFloatIDs.write() && mFloats.write() &&
         mShortStrings.write() && mLongStrings.write();
}
