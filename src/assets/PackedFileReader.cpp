#include "assets/PackedFileReader.h"

#include <memory>

PackedFileReader::PackedFileReader(const std::string& name) : mOpen(mFile.open(name, false)) {}

void PackedFileReader::close() {
  mFile.close();
  mOpen = false;
}

GameFileReader::Opener PackedFileReader::install() {
  return GameFileReader::setOpener(
      [](const std::string& name) { return std::make_unique<PackedFileReader>(name); });
}
