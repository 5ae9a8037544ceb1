#include "support/GameFileFolder.h"

#include "support/TestHome.h"
#include "util/LooseGameFile.h"

#include <sys/stat.h>

namespace qvtest {

GameFileFolder::GameFileFolder() : mPath(makeTempDir("qvgame")) {
  const std::string base = mPath;
  mSaved = GameFileReader::setOpener(
      [base](const std::string& name) { return std::make_unique<LooseGameFile>(base, name); });
}

GameFileFolder::~GameFileFolder() { GameFileReader::setOpener(mSaved); }

void GameFileFolder::write(const std::string& name, const std::string& contents) const {
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    ::mkdir((mPath + "/" + name.substr(0, slash)).c_str(), 0700);
  }
  writeFile(mPath + "/" + name, contents);
}

}  // namespace qvtest
