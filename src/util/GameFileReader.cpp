/*
 * Opens game files through the current opener, replacing a null answer with a reader made from an
 * empty name.
 */
#include "util/GameFileReader.h"

#include "util/GameFileOpener.h"
#include "util/LooseGameFile.h"

GameFileReader::~GameFileReader() = default;

std::unique_ptr<GameFileReader> GameFileReader::open(const std::string& name) {
  std::unique_ptr<GameFileReader> reader = GameFileOpener::current().open(name);
  if (!reader) reader = std::make_unique<LooseGameFile>(std::string(), std::string());
  return reader;
}
