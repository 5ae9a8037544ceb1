/*
 * Adapts the game-file handle to the core services' reader interface and supplies the opener that
 * makes such readers.
 */
#include "assets/PackedFileReader.h"

#include <memory>

namespace {

class PackedFileOpener : public GameFileOpener {
public:
  std::unique_ptr<GameFileReader> open(const std::string& name) override {
    return std::make_unique<PackedFileReader>(name);
  }
};

}  // namespace

PackedFileReader::PackedFileReader(const std::string& name) : mOpen(mFile.open(name, false)) {}

void PackedFileReader::close() {
  mFile.close();
  mOpen = false;
}

GameFileOpener* PackedFileReader::install() {
  // Static because the installed pointer must stay valid after this call.
  static PackedFileOpener opener;
  return GameFileOpener::install(&opener);
}
