// icegrammar: makes the ICE grammar tables from the grammar source.
//
//   icegrammar <grammar file> <game folder> [--listing <file>]
//
// Writes ICE.dfa (lexer), ICE.llr (parser), icered.txt (production names)
// and text/reservedWords.txt into the game folder. Fails, writing nothing,
// when the grammar has an error, a conflict precedence does not settle, or
// a production that no input can reach.

#include "GrammarFile.h"
#include "LalrBuilder.h"
#include "TableWriter.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

using namespace icegrammar;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "icegrammar: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listingPath;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--listing" && i + 1 < argc) {
      listingPath = argv[++i];
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return fail("usage: icegrammar <grammar file> <game folder> [--listing <file>]");
  const std::string& source = positional[0];
  const std::string& folder = positional[1];

  GrammarFile file;
  bool ok = file.read(source);
  LexTableImage lexImage;
  if (ok) {
    lexImage = file.buildLexTable();
    ok = file.errors().empty();
  }
  if (!ok) {
    for (const std::string& message : file.errors()) std::fprintf(stderr, "%s: %s\n", source.c_str(), message.c_str());
    return 1;
  }

  LalrResult result = LalrBuilder(file.grammar()).build();
  if (!listingPath.empty()) TableWriter::writeFile(listingPath, result.listing);
  for (const std::string& message : result.errors) std::fprintf(stderr, "%s: %s\n", source.c_str(), message.c_str());
  for (const LalrConflict& conflict : result.conflicts) {
    std::fprintf(stderr, "%s: state %u: %s\n", source.c_str(), conflict.state, conflict.text.c_str());
  }
  for (uint32_t production : result.unusedProductions) {
    std::fprintf(stderr, "%s: production %u is never reduced: %s\n", source.c_str(), production,
                 file.grammar().describe(production).c_str());
  }
  if (!result.ok() || !result.unusedProductions.empty()) return 1;

  ::mkdir(folder.c_str(), 0755);
  ::mkdir((folder + "/text").c_str(), 0755);
  if (!TableWriter::writeFile(folder + "/ICE.dfa", TableWriter::lexTable(lexImage)) ||
      !TableWriter::writeFile(folder + "/ICE.llr", TableWriter::parseTable(result.table)) ||
      !TableWriter::writeFile(folder + "/icered.txt", file.productionNames()) ||
      !TableWriter::writeFile(folder + "/text/reservedWords.txt", file.reservedWords())) {
    return fail("cannot write the tables into " + folder);
  }
  std::printf("icegrammar: %zu states, %zu productions\n", result.table.rows.size(),
              result.table.productions.size());
  return 0;
}
