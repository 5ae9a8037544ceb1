#include "icec/IceCompileCommand.h"

#include "assets/AssetTree.h"
#include "assets/DirectoryGuard.h"
#include "assets/PackedFileReader.h"
#include "language/ICECompiler.h"
#include "language/VMFCache.h"
#include "util/XMsg.h"
#include "util/linux/vesk_filenames.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

const char kUsage[] = "usage: icec [--game DIR] [--search-path DIRS] SOURCE...\n";
const char kGameOption[] = "--game";
// Game folders, separated by ';', searched for used classes before the
// usual ones; the compiled classes carry them.
const char kSearchPathOption[] = "--search-path";
const char kDataVariable[] = "QUINTAVER_DATA";
// The game folder the build assembles, seen from the build's own icec.
const char kBuiltGameFolder[] = "/../../game";

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// The game folder without --game: QUINTAVER_DATA when set, otherwise the one
// the build assembled beside this icec's build tree.
std::string defaultGameFolder() {
  if (const char* data = std::getenv(kDataVariable)) {
    if (data[0] != '\0') return data;
  }
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return ".";
  const std::string executable(self, static_cast<size_t>(length));
  return executable.substr(0, executable.rfind('/')) + kBuiltGameFolder;
}

// The game folder, already the working directory, becomes the data and
// program directory and is read through the asset tree as the game reads
// it: its archives under "modules" too, where the message catalogue lies.
// The command keeps nothing of its own, so it has no preferences folder:
// it writes only the class files it is asked for, and reads the classes a
// source uses from the game folder alone.
void useGameFolder(const std::string& folder) {
  ::setenv(kDataVariable, folder.c_str(), 1);
  // Classes whose source names an output folder are written into the game
  // folder.
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved) != nullptr) vesk_allowfileroot(resolved);
  AssetTree::getInstance()->setProgramDirectory(folder);
  PackedFileReader::install();
  XMsg::loadMessages();
}

// A source named relative to the caller's working directory, named so that
// it is found from the game folder.
std::string absoluteSource(const std::string& source) {
  if (source.empty() || source[0] == '/') return source;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return source;
  return std::string(here) + "/" + source;
}

// The folder as an absolute path, or empty when it is no folder.
std::string absoluteFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// One line: where the grammar tables were looked for and how to name
// another folder.
int noGameFolder(const std::string& folder, std::ostream& err) {
  err << "icec: no game folder with grammar tables at " << folder << "; name one with --game DIR or "
      << kDataVariable << "\n";
  return 1;
}

bool readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// The folder of a source named on the command line is the caller's choice:
// the source is read there and its class file written beside it.
void allowSourceFolder(const std::string& source) {
  char resolved[PATH_MAX];
  if (realpath(source.c_str(), resolved) == nullptr) return;
  const std::string full = resolved;
  const size_t slash = full.rfind('/');
  if (slash != std::string::npos && slash > 0) vesk_allowfileroot(full.substr(0, slash).c_str());
}

// Every error line names its file, and its line where the compiler knows
// it; a message without a place of its own (a source that cannot be
// opened, say) is put at line 0 of its source.
void printErrors(const std::string& source, const std::string& errors, std::ostream& err) {
  static const std::regex placed(R"(^.+\([0-9]+\): .*)");
  static const std::regex named(R"(^[^ ]+\.ice: .*)", std::regex::icase);
  std::istringstream lines(errors);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (std::regex_match(line, placed) || std::regex_match(line, named)) {
      err << line << "\n";
    } else {
      err << source << "(0): " << line << "\n";
    }
  }
}

}  // namespace

int runIcec(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> sources;
  std::string gameFolder;
  VMFCache::setLeadingSearchPath(std::string());
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == kGameOption) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage(err);
      gameFolder = args[++i];
    } else if (args[i] == kSearchPathOption) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage(err);
      VMFCache::setLeadingSearchPath(args[++i]);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return usage(err);
    } else {
      sources.push_back(args[i]);
    }
  }
  if (sources.empty()) return usage(err);
  if (gameFolder.empty()) gameFolder = defaultGameFolder();
  std::vector<std::string> paths;
  for (const std::string& source : sources) paths.push_back(absoluteSource(source));

  // The compile runs in the game folder, as the game does.
  const std::string folder = absoluteFolder(gameFolder);
  DirectoryGuard inGameFolder;
  if (folder.empty() || !inGameFolder.changeTo(folder)) return noGameFolder(gameFolder, err);
  useGameFolder(folder);
  {
    const ICECompiler compiler;
    if (!readable(compiler.getLexerTablePath()) || !readable(compiler.getParserTablePath())) {
      return noGameFolder(gameFolder, err);
    }
  }

  int status = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    allowSourceFolder(paths[i]);
    ICECompiler compiler;
    std::string errors;
    if (compiler.compile(paths[i], errors)) {
      out << "icec: compiled " << sources[i] << "\n";
    } else {
      printErrors(paths[i], errors, err);
      status = 1;
    }
  }
  return status;
}
