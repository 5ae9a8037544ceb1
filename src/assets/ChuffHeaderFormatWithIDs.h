#ifndef QV_ASSETS_CHUFFHEADERFORMATWITHIDS_H
#define QV_ASSETS_CHUFFHEADERFORMATWITHIDS_H

#include "assets/ChuffHeaderFormat.h"

#include <map>

// The ID layout: every chunk header carries a non-zero chunk ID and the ID
// of its parent (0 at the top). The reader uses it for Caligari files.
class ChuffHeaderFormatWithIDs : public ChuffHeaderFormat {
public:
  ChuffHeaderFormatWithIDs() = default;
  ~ChuffHeaderFormatWithIDs() override;

  bool setIDField(int16_t index);
  bool setParentField(int16_t index);
  xbin* idField() const { return integerField(mIDIndex); }
  xbin* parentField() const { return integerField(mParentIndex); }
  void* contextOf(int32_t id) const;

  void setHeader(const ChuffChunkHeader& header, uint32_t bodyLength) override;
  void writeSpec(ChuffOStream& out) override;
  // A chunk ID may not repeat one read before.
  bool checkFields() const override;
  // None for a chunk with ID 0, which is passed over.
  std::unique_ptr<ChuffChunkHeader> headerFromFields() override;
  bool parentContext(void*& context, bool& parentSkipped) override;
  void setContext(void* context) override;
  bool parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map) override;
  std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffIO> io) override;
  std::unique_ptr<ChuffChunkHeader> createHeader(const ChuffChunkHeader& tmpl, const ChuffChunkHeader* parent,
                                                 const ChuffChunkWriter& writer) override;

  static const char* formatLetters() { return "IP"; }

private:
  int32_t readID() const;

  int16_t mIDIndex = -1;
  int16_t mParentIndex = -1;
  std::map<int32_t, void*> mContexts;
  std::map<int32_t, void*>::iterator mCurrent = mContexts.end();
};

#endif
