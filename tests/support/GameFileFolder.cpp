/*
 * Installs an opener on a fresh temporary folder and keeps the one it displaced for the destructor
 * to put back.
 */
#include "support/GameFileFolder.h"

#include "support/TestHome.h"

#include <sys/stat.h>

namespace qvtest {

GameFileFolder::GameFileFolder()
    : mPath(makeTempDir("qvgame")), mOpener(mPath), mSaved(GameFileOpener::install(&mOpener)) {}

GameFileFolder::~GameFileFolder() { GameFileOpener::install(mSaved); }

void GameFileFolder::write(const std::string& name, const std::string& contents) const {
  // Makes the parents from the top down: "a/b/c.txt" makes "a", then "a/b".
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    ::mkdir((mPath + "/" + name.substr(0, slash)).c_str(), 0700);
  }
  writeFile(mPath + "/" + name, contents);
}

}  // namespace qvtest
