/*
 * Compares each regular text file of the source folder, byte for byte, with what the asset tree
 * serves for it from the built game folder. The environment variable is set before the paths are
 * initialized, and the tree is built after both.
 */
#include "assets/AssetFileEntry.h"
#include "assets/AssetTree.h"
#include "support/FileFaults.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The game folder the build assembled: its text tables and scripts are read
// from the archive modules/text.pak, with the bytes of data/text/.
TEST(GameFolder, TextFilesAreReadFromTheArchive) {
  ASSERT_TRUE(qvtest::fileExists(qvtest::gameDir() + "/modules/text.pak"));
  setenv("QUINTAVER_DATA", qvtest::gameDir().c_str(), 1);
  vesk_initpaths(vesk_getproductname());
  {
    AssetTree tree;
    const std::string sources = qvtest::sourceDir() + "/data/text";
    int checked = 0;
    for (const std::string& name : qvtest::listDir(sources)) {
      struct stat info;
      if (name == "CMakeLists.txt" || ::stat((sources + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        continue;
      }
      const std::string game = "text/" + name;
      EXPECT_EQ(tree.getPath(game), "modules/text.pak(" + game + ")");
      RCPtr<AssetFileEntry> reader = tree.find(game)->makeReader();
      ASSERT_TRUE(reader->open()) << game;
      std::string bytes(reader->size(), '\0');
      // Cutting to the count actually read makes a short read show as a mismatch in length.
      bytes.resize(reader->read(&bytes[0], 1, reader->size()));
      EXPECT_EQ(bytes, qvtest::readFile(sources + "/" + name)) << game;
      ++checked;
    }
    // Without this, an empty or unlistable source folder would pass with nothing compared.
    EXPECT_GT(checked, 0);
  }
  unsetenv("QUINTAVER_DATA");
}

}  // namespace
