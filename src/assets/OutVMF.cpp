/*
 * Lays out the compiled-class chunk header and then writes the file's header line, in that order
 * of calls.
 */
#include "assets/OutVMF.h"

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffField.h"

namespace {
constexpr uint32_t kTypeWidth = 2;
}

OutVMF::~OutVMF() = default;

void OutVMF::defineChunkHeader() {
  ChuffHeaderFormatWithLevels& layout = headerFormat();
  // Fields are added in the order they are stored: 2 + 2 + 1 = 5 bytes.
  layout.setTypeField(layout.addField(std::make_unique<fstring>(kTypeWidth)));
  layout.setLengthField(layout.addField(std::make_unique<ChuffU16>()));
  layout.setLevelField(layout.addField(std::make_unique<ChuffU8>()));
}

bool OutVMF::writeHeaderLine() { return writeChuffHeaderLine(*this, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion); }
