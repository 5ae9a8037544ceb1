#ifndef QV_ASSETS_PACKEDFILEREADER_H
#define QV_ASSETS_PACKEDFILEREADER_H

#include "assets/PackedFile.h"
#include "util/GameFileOpener.h"
#include "util/GameFileReader.h"

#include <string>

// The core services' game-file reader over the real game-file handle, so a
// console script or the message catalogue is found in pak archives and loose
// files alike. Start-up installs it once, before the first exec.
class PackedFileReader : public GameFileReader {
public:
  // Opens the game file by its relative name through the asset tree.
  explicit PackedFileReader(const std::string& name);

  bool eof() override { return mFile.eof() != 0; }
  int getline(char* buffer, int size) override { return mFile.getline(buffer, size); }
  std::istream* getStream() override { return mOpen ? &mFile.getStream() : nullptr; }
  void close() override;

  // Installs the opener that makes every later GameFileReader::open read
  // through the asset tree; answers the opener it replaces.
  static GameFileOpener* install();

private:
  PackedFile mFile;
  bool mOpen;
};

#endif
