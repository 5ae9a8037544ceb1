/*
 * A refused name or unreadable file still yields a non-null reader, already at its end.
 */
#include "util/LooseFileOpener.h"

#include "util/LooseGameFile.h"

std::unique_ptr<GameFileReader> LooseFileOpener::open(const std::string& name) {
  return std::make_unique<LooseGameFile>(mBaseDirectory, name);
}
