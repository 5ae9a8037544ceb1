#ifndef QV_UTIL_GAMEFILEOPENER_H
#define QV_UTIL_GAMEFILEOPENER_H

#include "util/HostSlot.h"

#include <memory>
#include <string>

class GameFileReader;

// What the core services ask of the asset layer above them: a reader of a
// game file by its name relative to the program directory. The asset layer
// installs its opener over pak archives and loose files at start-up; tests
// install one over a folder of their own. Without one, files are opened
// loose under the working directory (the program directory the game runs
// from).
class GameFileOpener : public util::HostSlot<GameFileOpener> {
public:
  virtual ~GameFileOpener();

  // The file's reader; null counts as a file that cannot be opened.
  virtual std::unique_ptr<GameFileReader> open(const std::string& name) = 0;

  static GameFileOpener& neutral();
};

#endif
