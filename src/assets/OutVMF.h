#ifndef QV_ASSETS_OUTVMF_H
#define QV_ASSETS_OUTVMF_H

#include "assets/ChuffHeaderFormatWithLevels.h"
#include "assets/ChuffWith.h"

#include <cstdint>

// The file type and version of compiled ICE classes (".vmf" files).
constexpr const char* kVmfFileType = "VMF";
constexpr uint32_t kVmfMajorVersion = 1;
constexpr uint32_t kVmfMinorVersion = 2;

// The output file of a compiled class: a CHUFF file whose chunk headers
// carry a nesting level, so a child chunk follows right after its parent.
class OutVMF : public ChuffWith<ChuffHeaderFormatWithLevels> {
public:
  OutVMF() = default;
  ~OutVMF() override;

  // The chunk header of compiled-class files: a two-character type tag, a
  // 16-bit body length and an 8-bit level (the spec ",S5,T2,L2.2,N4.1").
  void defineChunkHeader();
  // "CHUFF/VMF:V1.2" and the spec; the chunk header must be defined.
  bool writeHeaderLine();
};

#endif
