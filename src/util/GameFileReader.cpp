#include "util/GameFileReader.h"

#include "util/LooseGameFile.h"

namespace {

// Loose files are read from the working directory: the program directory
// the game runs from.
const char kLooseBaseDirectory[] = ".";

std::unique_ptr<GameFileReader> openLoose(const std::string& name) {
  return std::make_unique<LooseGameFile>(kLooseBaseDirectory, name);
}

GameFileReader::Opener& installedOpener() {
  static GameFileReader::Opener opener = openLoose;
  return opener;
}

}  // namespace

GameFileReader::~GameFileReader() = default;

std::unique_ptr<GameFileReader> GameFileReader::open(const std::string& name) {
  std::unique_ptr<GameFileReader> reader = installedOpener()(name);
  if (!reader) reader = std::make_unique<LooseGameFile>(std::string(), std::string());
  return reader;
}

GameFileReader::Opener GameFileReader::setOpener(Opener opener) {
  Opener previous = installedOpener();
  installedOpener() = opener ? std::move(opener) : Opener(openLoose);
  return previous;
}
