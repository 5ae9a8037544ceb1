#ifndef QV_TESTS_DOCS_DOCPAGES_H
#define QV_TESTS_DOCS_DOCPAGES_H

#include <string>
#include <vector>

namespace docstest {

// One fenced block of a page: its info string ("ice", "ice class extends
// PhysicalComponent", "text", or empty), its text and the page line of its
// first text line.
struct FencedBlock {
  std::string info;
  std::string text;
  int line = 0;
};

// One line of a Markdown table, its cells trimmed, with its page line.
struct TableRow {
  std::vector<std::string> cells;
  int line = 0;
};

// A page of docs/, read whole.
struct DocPage {
  std::string name;  // "ice-language.md"
  std::string text;

  std::vector<FencedBlock> blocks() const;
  // The table rows outside fenced blocks, separator lines left out.
  std::vector<TableRow> tableRows() const;
  // The texts of the inline code spans outside fenced blocks, with the line
  // of each.
  std::vector<std::pair<std::string, int>> codeSpans() const;
};

// Every docs/*.md of the source tree, by name.
std::vector<DocPage> docPages();

// The texts of every ICE source of the built game folder, joined (the
// system classes the game writes among them).
std::string gameIceSources();

// Whether the name is one of the ICE language's own functions (left, str,
// clamp, ...), which no registry holds.
bool isLanguageWord(const std::string& name);

}  // namespace docstest

#endif
