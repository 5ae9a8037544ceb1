// vehiclegen --game DIR DOCUMENT OUTPUT
//
// Reads the wiring document DOCUMENT (a vehicle's ".wst") and runs the code-
// generation template "text/codegen.mac" of the game folder DIR over it, as
// the wiring state does when a vehicle is saved: the template is read as the
// game reads it, from the folder's pak archives too. The class it writes
// goes to OUTPUT (through a temporary file beside it). Its messages go to
// the error stream; each message about an entry of the document begins with
// the document's name and the entry's line, "NAME.wst(LINE): ", and the
// class's code carries the same place in a comment on each line made from
// an entry, so that the compiler's messages about it can name the entry.
//
// Returns 0 when the run was clean, 1 when the document could not be read,
// the template warned or failed, or OUTPUT could not be written, 2 for a
// wrong command line.

#include "assets/AssetTree.h"
#include "assets/PackedFileReader.h"
#include "template/Kintrovash.h"
#include "template/ListLines.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char kUsage[] = "usage: vehiclegen --game DIR DOCUMENT OUTPUT\n";
const char kTemplate[] = "text/codegen.mac";
const char kDataVariable[] = "QUINTAVER_DATA";
// The term of the bound list that tells the template where the document's
// entries stand.
const char kSourceTerm[] = "source";

// The path as an absolute one, or empty when it names nothing.
std::string absolute(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The game folder becomes the working, data and program directory, read
// through the asset tree as the game reads it (its archives too). The tool
// keeps nothing of its own and so has no preferences folder: it writes
// OUTPUT and nothing else.
bool useGameFolder(const std::string& folder) {
  if (folder.empty() || ::chdir(folder.c_str()) != 0) return false;
  ::setenv(kDataVariable, folder.c_str(), 1);
  AssetTree::getInstance()->setProgramDirectory(folder);
  PackedFileReader::install();
  return true;
}

bool writeOutput(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != "--game") {
    std::cerr << kUsage;
    return 2;
  }
  const std::string game = absolute(argv[2]);
  const std::string document = absolute(argv[3]);
  std::string output = argv[4];
  if (!output.empty() && output[0] != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr) output = std::string(here) + "/" + output;
  }
  if (!useGameFolder(game)) {
    std::cerr << "vehiclegen: no game folder " << argv[2] << "\n";
    return 1;
  }
  if (document.empty()) {
    std::cerr << "vehiclegen: no document " << argv[3] << "\n";
    return 1;
  }

  Kintrovash::List vehicle;
  std::ostringstream readErrors;
  if (!vehicle.readFile(document, readErrors)) {
    std::cerr << "vehiclegen: can't read " << document << "\n" << readErrors.str();
    return 1;
  }
  // The template finds the lines of the entries beside the document.
  std::ifstream text(document, std::ios::binary);
  std::ostringstream content;
  content << text.rdbuf();
  const std::string fileName = document.substr(document.rfind('/') + 1);
  vehicle.addList(kSourceTerm, ListLines(content.str()).toList(fileName));

  Kintrovash language;
  std::ostringstream source;
  std::ostringstream messages;
  const int level = language.runTemplate(kTemplate, vehicle, source, messages);
  std::cerr << placeFirst(messages.str());
  if (level != 0) {
    std::cerr << "vehiclegen: " << game << "/" << kTemplate << " over " << document << " answered " << level
              << "\n";
    return 1;
  }
  if (!writeOutput(output, source.str())) {
    std::cerr << "vehiclegen: can't write " << output << "\n";
    return 1;
  }
  return 0;
}
