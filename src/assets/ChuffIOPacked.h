#ifndef QV_ASSETS_CHUFFIOPACKED_H
#define QV_ASSETS_CHUFFIOPACKED_H

#include "assets/ChuffIO.h"
#include "assets/PackedFile.h"

#include <istream>
#include <string>

// Holds the game file of a ChuffIOPacked so it is open before its base.
struct ChuffPackedGameFile {
  ChuffPackedGameFile(const std::string& name, bool direct)
      : mOpen(mFile.open(name, direct)), mNoFile(nullptr) {}
  std::istream& stream() { return mOpen ? mFile.getStream() : mNoFile; }

  PackedFile mFile;
  bool mOpen;
  std::istream mNoFile;  // without a buffer: every read fails
};

// A game file by name, opened at once through the game-file handle, so a
// pak archive's member reads like a loose file (the newer of the two wins).
// Direct allows a file-system path as well. Reads go through the game
// file's stream; closing the source closes the game file.
class ChuffIOPacked : private ChuffPackedGameFile, public ChuffIOIStream {
public:
  explicit ChuffIOPacked(const std::string& name, bool direct = false);
  ~ChuffIOPacked() override;
  bool isOpen() const override { return mOpen && ChuffIOIStream::isOpen(); }
  ChuffIStream* input() override { return mOpen ? ChuffIOIStream::input() : nullptr; }
  bool close() override;
  // The path under which the game file was opened; empty when it was not.
  std::string getName() const { return mFile.getName(); }
};

#endif
