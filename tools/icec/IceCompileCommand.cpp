#include "icec/IceCompileCommand.h"

#include "assets/AssetTree.h"
#include "assets/PackedFileReader.h"
#include "language/ICECompiler.h"
#include "util/linux/vesk_paths.h"

#include <cstdlib>

namespace {

const char kUsage[] = "usage: icec [--game DIR] SOURCE...\n";
const char kGameOption[] = "--game";
const char kDataVariable[] = "QUINTAVER_DATA";
const char kProgramName[] = "icec";

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// The game folder becomes the data and program directory, read through
// the asset tree like the game reads it.
void useGameFolder(const std::string& folder) {
  ::setenv(kDataVariable, folder.c_str(), 1);
  vesk_initpaths(kProgramName);
  AssetTree::getInstance()->setProgramDirectory(folder);
  PackedFileReader::install();
}

}  // namespace

int runIcec(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> sources;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == kGameOption) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage(err);
      useGameFolder(args[++i]);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return usage(err);
    } else {
      sources.push_back(args[i]);
    }
  }
  if (sources.empty()) return usage(err);

  int status = 0;
  for (const std::string& source : sources) {
    ICECompiler compiler;
    std::string errors;
    if (compiler.compile(source, errors)) {
      out << "icec: compiled " << source << "\n";
    } else {
      err << errors;
      status = 1;
    }
  }
  return status;
}
