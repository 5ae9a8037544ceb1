/*
 * Links grammar tables and messages into the scratch folder, makes that the program directory, and
 * writes the compiler's input files under the preferences directory.
 */
#include "CompilerFolder.h"

#include "FuzzSupport.h"

#include "assets/AssetTree.h"
#include "util/LooseFileOpener.h"
#include "util/linux/vesk_paths.h"

#include <unistd.h>

#include <memory>

namespace qvfuzz {

void setUpCompilerFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string program = scratchFolder() + "/data";
  const std::string game = QV_FUZZ_GAME_DIR;
  // Written for its folders: data/text must exist before a link can be made in it.
  writeScratchFile("data/text/.keep", nullptr, 0);
  for (const char* name : {"ICE.dfa", "ICE.llr", "icered.txt", "text/reservedWords.txt"}) {
    ::symlink((game + "/" + name).c_str(), (program + "/" + name).c_str());
  }
  ::symlink(QV_FUZZ_SOURCE_DIR "/data/text/english.txt", (program + "/text/english.txt").c_str());
  AssetTree::getInstance()->setProgramDirectory(program);
  static LooseFileOpener loose(program);
  GameFileOpener::install(&loose);
}

std::string writePrefsFile(const std::string& relative, const std::string& contents) {
  const std::string prefs = vesk_getprefsdir();
  // Cuts the scratch folder's path and its slash off the front, as writeScratchFile puts them
  // back; the preferences directory must therefore lie inside the scratch folder.
  const std::string inScratch = prefs.substr(scratchFolder().size() + 1) + "/" + relative;
  return writeScratchFile(inScratch, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

}  // namespace qvfuzz
