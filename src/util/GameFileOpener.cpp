#include "util/GameFileOpener.h"

#include "util/LooseFileOpener.h"

namespace {

// Loose files are read from the working directory: the program directory
// the game runs from.
const char kLooseBaseDirectory[] = ".";

}  // namespace

GameFileOpener::~GameFileOpener() = default;

GameFileOpener& GameFileOpener::neutral() {
  static LooseFileOpener opener(kLooseBaseDirectory);
  return opener;
}
