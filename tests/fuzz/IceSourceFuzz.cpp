// ICE sources (the classes players write): compiled by the game's compiler
// with the game folder's grammar tables, as the construction screens compile
// a vehicle, the class file written beside the source.

#include "FuzzSupport.h"

#include "assets/AssetTree.h"
#include "language/ICECompiler.h"
#include "util/GameFileReader.h"
#include "util/LooseGameFile.h"
#include "util/linux/vesk_paths.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {

// The program directory: the built game folder's grammar tables and the
// source tree's message catalogue, linked into the scratch folder's data.
void setUpProgramFolder() {
  const std::string program = qvfuzz::scratchFolder() + "/data";
  const std::string game = QV_FUZZ_GAME_DIR;
  qvfuzz::writeScratchFile("data/text/.keep", nullptr, 0);
  for (const char* name : {"ICE.dfa", "ICE.llr", "icered.txt", "text/reservedWords.txt"}) {
    ::symlink((game + "/" + name).c_str(), (program + "/" + name).c_str());
  }
  ::symlink(QV_FUZZ_SOURCE_DIR "/data/text/english.txt", (program + "/text/english.txt").c_str());
  AssetTree::getInstance()->setProgramDirectory(program);
  GameFileReader::setOpener([program](const std::string& name) { return std::make_unique<LooseGameFile>(program, name); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  static const bool programFolder = (setUpProgramFolder(), true);
  (void)programFolder;
  const std::string prefs = vesk_getprefsdir();
  const std::string relative = prefs.substr(qvfuzz::scratchFolder().size() + 1) + "/Vehicles/Fuzz.ice";
  qvfuzz::writeScratchFile(relative, data, size);
  ICECompiler compiler;
  std::string errors;
  compiler.compile("Vehicles/Fuzz.ice", errors);
  return 0;
}
