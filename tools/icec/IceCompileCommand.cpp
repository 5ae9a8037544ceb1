#include "icec/IceCompileCommand.h"

#include "assets/AssetTree.h"
#include "assets/PackedFileReader.h"
#include "language/ICECompiler.h"
#include "util/linux/vesk_filenames.h"
#include "util/linux/vesk_paths.h"

#include <climits>
#include <cstdlib>
#include <regex>
#include <sstream>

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
  // Classes whose source names an output folder are written into the game
  // folder.
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved) != nullptr) vesk_allowfileroot(resolved);
  AssetTree::getInstance()->setProgramDirectory(folder);
  PackedFileReader::install();
}

// The folder of a source named on the command line is the caller's choice:
// the source is read there and its class file written beside it.
void allowSourceFolder(const std::string& source) {
  char resolved[PATH_MAX];
  if (realpath(source.c_str(), resolved) == nullptr) return;
  const std::string full = resolved;
  const size_t slash = full.rfind('/');
  if (slash != std::string::npos && slash > 0) vesk_allowfileroot(full.substr(0, slash).c_str());
}

// Every error line names its file and line; a message without a place of
// its own (a source that cannot be opened, say) is put at line 0 of it.
void printErrors(const std::string& source, const std::string& errors, std::ostream& err) {
  static const std::regex placed(R"(^.+\([0-9]+\): .*)");
  std::istringstream lines(errors);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (std::regex_match(line, placed)) {
      err << line << "\n";
    } else {
      err << source << "(0): " << line << "\n";
    }
  }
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
    allowSourceFolder(source);
    ICECompiler compiler;
    std::string errors;
    if (compiler.compile(source, errors)) {
      out << "icec: compiled " << source << "\n";
    } else {
      printErrors(source, errors, err);
      status = 1;
    }
  }
  return status;
}
