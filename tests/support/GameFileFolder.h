#ifndef QV_TESTS_SUPPORT_GAMEFILEFOLDER_H
#define QV_TESTS_SUPPORT_GAMEFILEFOLDER_H

#include "util/LooseFileOpener.h"

#include <string>

namespace qvtest {

// A private program directory for the game files a test reads through
// GameFileReader: for its lifetime every game file is opened as a loose file
// under a fresh temporary folder; the previous opener comes back afterwards.
class GameFileFolder {
public:
  GameFileFolder();
  ~GameFileFolder();
  GameFileFolder(const GameFileFolder&) = delete;
  GameFileFolder& operator=(const GameFileFolder&) = delete;

  const std::string& path() const { return mPath; }
  // Writes a game file (relative name, folders made as needed).
  void write(const std::string& name, const std::string& contents) const;

private:
  std::string mPath;
  LooseFileOpener mOpener;
  GameFileOpener* mSaved;
};

}  // namespace qvtest

#endif
