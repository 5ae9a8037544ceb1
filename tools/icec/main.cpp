// icec: compiles ICE source files into compiled class files (".vmf") with
// the game's own compiler, as the game does when a vehicle is saved.
//
//   icec [--game-dir DIR] SOURCE.ice...
//
// DIR is the game folder the compiler reads its grammar tables, message
// catalogue and include files from (the current directory by default); the
// command works in it, as the game works in its program directory.
// Each class file lands beside its source, or in the folder its source's
// "output" line names. Errors go to stderr as "file(line): text"; the exit
// code is 0 when every source compiled, 1 when one failed, 2 on bad usage.

#include "assets/AssetTree.h"
#include "assets/PackedFileReader.h"
#include "language/ICECompiler.h"
#include "util/linux/vesk_filenames.h"
#include "util/linux/vesk_paths.h"

#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

const char kProductName[] = "quintaver";
const char kDataVariable[] = "QUINTAVER_DATA";
const char kUsage[] = "usage: icec [--game-dir DIR] SOURCE.ice...\n";

// Every error line names its file and line; a message that has no place of
// its own (a source that cannot be opened, say) is put at line 0 of it.
void printErrors(const std::string& source, const std::string& errorText) {
  static const std::regex placed(R"(^[^()]+\([0-9]+\): .*)");
  std::istringstream lines(errorText);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (std::regex_match(line, placed)) {
      std::cerr << line << "\n";
    } else {
      std::cerr << source << "(0): " << line << "\n";
    }
  }
}

std::string absolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::string();
  return resolved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string gameDir = ".";
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--game-dir" && i + 1 < argc) {
      gameDir = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "icec: unknown option '" << arg << "'\n" << kUsage;
      return 2;
    } else {
      sources.push_back(arg);
    }
  }
  if (sources.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string home = absolutePath(gameDir);
  if (home.empty()) {
    std::cerr << "icec: no game folder '" << gameDir << "'\n";
    return 2;
  }
  // Sources are named from the working directory; the game's files are
  // read from the program directory, which is the working directory.
  std::vector<std::string> fullPaths;
  for (const std::string& source : sources) {
    fullPaths.push_back(absolutePath(source));
    // The folder of a source named on the command line is the caller's
    // choice: its source is read there and its class file written beside.
    const std::string& full = fullPaths.back();
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos && slash > 0) vesk_allowfileroot(full.substr(0, slash).c_str());
  }
  if (chdir(home.c_str()) != 0) {
    std::cerr << "icec: cannot enter the game folder '" << gameDir << "'\n";
    return 2;
  }
  // The game's files are searched under its data directory (and the
  // player's preferences, which may hold newer classes, as in the game).
  setenv(kDataVariable, home.c_str(), 1);
  vesk_setproduct(kProductName, "", "");
  vesk_initpaths(argv[0]);
  AssetTree::getInstance();
  PackedFileReader::install();

  int failed = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& source = sources[i];
    const std::string& full = fullPaths[i];
    std::string errorText;
    if (full.empty()) {
      std::cerr << source << "(0): cannot open the source file\n";
      ++failed;
      continue;
    }
    ICECompiler compiler;
    if (!compiler.compile(full, errorText)) {
      printErrors(source, errorText);
      ++failed;
    }
  }
  return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
