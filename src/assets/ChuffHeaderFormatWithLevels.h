#ifndef QV_ASSETS_CHUFFHEADERFORMATWITHLEVELS_H
#define QV_ASSETS_CHUFFHEADERFORMATWITHLEVELS_H

#include "assets/ChuffHeaderFormat.h"

#include <vector>

// The level layout: every chunk header carries its nesting level, and the
// chunks come depth first, so a chunk's parent is the last chunk before it
// whose level is one less. The compiled-class files use it.
class ChuffHeaderFormatWithLevels : public ChuffHeaderFormat {
public:
  ChuffHeaderFormatWithLevels() = default;
  ~ChuffHeaderFormatWithLevels() override;

  bool setLevelField(int16_t index);
  xbin* levelField() const { return integerField(mLevelIndex); }

  void setHeader(const ChuffChunkHeader& header, uint32_t bodyLength) override;
  void writeSpec(ChuffOStream& out) override;
  // A level may be at most one deeper than the chunk before it.
  bool checkFields() const override;
  std::unique_ptr<ChuffChunkHeader> headerFromFields() override;
  bool parentContext(void*& context, bool& parentSkipped) override;
  void setContext(void* context) override;
  bool parseSpecEntry(ChuffSpecCursor& cursor, ChuffHeaderFormatMap& map) override;
  std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffIO> io) override;
  std::unique_ptr<ChuffChunkHeader> createHeader(const ChuffChunkHeader& tmpl, const ChuffChunkHeader* parent,
                                                 const ChuffChunkWriter& writer) override;

  static const char* formatLetters() { return "N"; }

private:
  int16_t mLevelIndex = -1;
  std::vector<void*> mContexts;  // one per level, up to the chunk read last
};

#endif
