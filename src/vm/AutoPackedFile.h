#ifndef QV_VM_AUTOPACKEDFILE_H
#define QV_VM_AUTOPACKEDFILE_H

#include "assets/PackedFile.h"

// A game file that is closed when the handle goes out of scope, on every
// way out of the block that opened it.
class AutoPackedFile : public PackedFile {
public:
  AutoPackedFile() = default;
  ~AutoPackedFile() override { close(); }
};

#endif
