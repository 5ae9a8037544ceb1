#ifndef QV_TESTS_APP_GAMEFILES_H
#define QV_TESTS_APP_GAMEFILES_H

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

// Files a game file under its relative name in the process's asset tree,
// as a loose file with the given contents. The tree keeps it for the rest
// of the process, so each test uses names of its own. The file lives in a
// folder of the test's own, as temporary folders go when their test ends.
inline void fileGameFile(const std::string& name, const std::string& contents) {
  const std::string folder = makeTempDir("qvgamefiles");
  std::string flat = name;
  for (char& c : flat) {
    if (c == '/') c = '_';
  }
  const std::string path = folder + "/" + flat;
  ASSERT_TRUE(writeFile(path, contents)) << path;
  ASSERT_TRUE(AssetTree::getInstance()->insert(name, new FilesystemFile(path))) << name;
}

}  // namespace qvtest

#endif
