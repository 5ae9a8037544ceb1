#ifndef QV_UTIL_LOOSEFILEOPENER_H
#define QV_UTIL_LOOSEFILEOPENER_H

#include "util/GameFileOpener.h"

#include <string>
#include <utility>

// Opens every game file as a loose file under one base directory (see
// LooseGameFile for the names it accepts).
class LooseFileOpener : public GameFileOpener {
public:
  explicit LooseFileOpener(std::string baseDirectory) : mBaseDirectory(std::move(baseDirectory)) {}

  std::unique_ptr<GameFileReader> open(const std::string& name) override;

private:
  std::string mBaseDirectory;
};

#endif
