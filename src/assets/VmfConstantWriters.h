#ifndef QV_ASSETS_VMFCONSTANTWRITERS_H
#define QV_ASSETS_VMFCONSTANTWRITERS_H

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Chunk writers for the constants of a compiled class: the IDs and values
// of its integer and float constants (II, IC, FI, FC) and its string
// constants, short ones together in one SS chunk, each long one in an ST
// chunk of its own.

// String constants of at least this many bytes go into ST chunks, so every
// SS text fits its 8-bit length.
constexpr size_t kVmfLongString = 256;

// One chunk of values of one codec; an empty list writes nothing.
template <class Codec>
class ConstantList : public ChuffChunkWriter {
public:
  using Value = typename Codec::Value;

  ConstantList(Chuff& chuff, std::string tag) : ChuffChunkWriter(chuff), mTag(std::move(tag)) {}

  void add(Value value) { mValues.push_back(value); }
  const std::vector<Value>& values() const { return mValues; }

  bool write() override { return mValues.empty() || ChuffChunkWriter::write(); }
  bool writeBody(ChuffOStream& out) override {
    for (Value value : mValues) Codec(value).write(out);
    return true;
  }
  std::string chunkType() const override { return mTag; }

private:
  std::string mTag;
  std::vector<Value> mValues;
};

// String constants with their IDs.
class ConstantStrings : public ChuffChunkWriter {
public:
  struct Entry {
    uint16_t mID;
    std::string mText;
  };

  explicit ConstantStrings(Chuff& chuff) : ChuffChunkWriter(chuff) {}
  ~ConstantStrings() override;

  void add(uint16_t id, const std::string& text) { mEntries.push_back(Entry{id, text}); }
  const std::vector<Entry>& entries() const { return mEntries; }

protected:
  std::vector<Entry> mEntries;
};

// SS: every entry as its ID and its text with an 8-bit length.
class ShortStrings : public ConstantStrings {
public:
  using ConstantStrings::ConstantStrings;
  ~ShortStrings() override;
  bool write() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;
};

// ST: one chunk per entry, its ID and then its bytes; the chunk length
// gives the text's length.
class LongStrings : public ConstantStrings {
public:
  using ConstantStrings::ConstantStrings;
  ~LongStrings() override;
  bool write() override;
  bool writeBody(ChuffOStream& out) override;
  std::string chunkType() const override;

private:
  size_t mCurrent = 0;
};

// The constant chunks of one compiled-class file, in the order they are
// written.
class ConstantChunkSet {
public:
  explicit ConstantChunkSet(Chuff& chuff);

  void addInteger(uint16_t id, int32_t value);
  void addFloat(uint16_t id, float value);
  // Short texts go into the SS chunk, long ones into ST chunks.
  void addString(uint16_t id, const std::string& text);
  // II, IC, FI, FC, SS, then the ST chunks, each list only when it has
  // entries; stops at the first chunk that fails.
  bool write();

  ConstantList<ChuffU16> mIntegerIDs;
  ConstantList<ChuffI32> mIntegers;
  ConstantList<ChuffU16> mFloatIDs;
  ConstantList<float4> mFloats;
  ShortStrings mShortStrings;
  LongStrings mLongStrings;
};

#endif
