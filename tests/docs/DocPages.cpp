/*
 * Loads the markdown pages of the docs folder and cuts their text into fenced blocks, table rows
 * and code spans, each with the line number a failing test can point at. A page keeps only its raw
 * text, and each parsing method walks that text again when called. Rows and spans are read from
 * the lines outside fences, blocks from the lines between them, so an example's bars and backticks
 * never count as prose. Apart from the pages, the ICE sources below the game folder are joined
 * into one string that tests can search for declarations.
 */
#include "DocPages.h"

#include "support/TestHome.h"

#include <dirent.h>

#include <algorithm>
#include <sstream>

namespace docstest {

namespace {

std::string trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  const size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

// A fence must start in the first column; an indented one counts as prose. Text after the
// backticks is allowed, so an opening line may carry a language.
bool isFence(const std::string& line) { return line.rfind("```", 0) == 0; }

// The page's lines outside fenced blocks, numbered from 1.
std::vector<std::pair<std::string, int>> proseLines(const std::string& text) {
  std::vector<std::pair<std::string, int>> lines;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  // Fence lines and fenced lines are counted too, so the numbers match the page as an editor shows
  // it.
  for (int number = 1; std::getline(in, line); ++number) {
    if (isFence(line)) {
      inside = !inside;
    } else if (!inside) {
      lines.emplace_back(line, number);
    }
  }
  return lines;
}

}  // namespace

// A block is stored when its closing fence is met, so one left open at the end of the page is not
// returned.
std::vector<FencedBlock> DocPage::blocks() const {
  std::vector<FencedBlock> found;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  FencedBlock block;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!isFence(line)) {
      if (inside) block.text += line + "\n";
      continue;
    }
    if (inside) {
      found.push_back(block);
    } else {
      block = FencedBlock();
      block.info = trim(line.substr(3));
      // The number of the first line inside the block, not of the fence.
      block.line = number + 1;
    }
    inside = !inside;
  }
  return found;
}

std::vector<TableRow> DocPage::tableRows() const {
  std::vector<TableRow> rows;
  for (const auto& [line, number] : proseLines(text)) {
    const std::string row = trim(line);
    if (row.size() < 2 || row.front() != '|') continue;
    if (row.find_first_not_of("|-: ") == std::string::npos) continue;  // the separator under the heading
    TableRow parsed;
    parsed.line = number;
    // Cells split at bars outside code spans; "\|" is a bar inside a cell.
    std::string cell;
    // Starts past the leading bar. A cell is stored only at the bar that ends it, so text after
    // the last bar is dropped.
    for (size_t i = 1; i < row.size(); ++i) {
      const char c = row[i];
      if (c == '`') {
        // A code span runs to the next run of as many backticks.
        const size_t ticks = std::min(row.find_first_not_of('`', i), row.size()) - i;
        const size_t end = row.find(std::string(ticks, '`'), i + ticks);
        // For "| `a|b` | x |" the span opens at 2 and closes at 6, so stop is 7 and the bar at 4
        // splits nothing. Without a closing run only the backticks are copied, and later bars
        // split again.
        const size_t stop = end == std::string::npos ? i + ticks : end + ticks;
        cell += row.substr(i, stop - i);
        i = stop - 1;
      } else if (c == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
        cell += '|';
        ++i;
      } else if (c == '|') {
        parsed.cells.push_back(trim(cell));
        cell.clear();
      } else {
        cell += c;
      }
    }
    rows.push_back(parsed);
  }
  return rows;
}

std::vector<std::pair<std::string, int>> DocPage::codeSpans() const {
  std::vector<std::pair<std::string, int>> spans;
  for (const auto& [line, number] : proseLines(text)) {
    size_t at = 0;
    while ((at = line.find('`', at)) != std::string::npos) {
      // The search gives npos when the backticks reach the line's end; the minimum turns that into
      // the line's length.
      const size_t ticks = std::min(line.find_first_not_of('`', at), line.size()) - at;
      const std::string fence(ticks, '`');
      const size_t end = line.find(fence, at + ticks);
      if (end == std::string::npos) break;
      spans.emplace_back(trim(line.substr(at + ticks, end - at - ticks)), number);
      at = end + ticks;
    }
  }
  return spans;
}

std::vector<DocPage> docPages() {
  std::vector<DocPage> pages;
  const std::string folder = qvtest::sourceDir() + "/docs";
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".md") == 0) {
        pages.push_back(DocPage{name, qvtest::readFile(folder + "/" + name)});
      }
    }
    ::closedir(dir);
  }
  // readdir promises no order; sorting keeps the order of failures the same between runs.
  std::sort(pages.begin(), pages.end(), [](const DocPage& a, const DocPage& b) { return a.name < b.name; });
  return pages;
}

namespace {

void appendIceSources(const std::string& folder, std::string& into) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Following these two entries would walk the same folders over again.
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    if (entry->d_type == DT_DIR) {
      appendIceSources(path, into);
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ice") == 0) {
      into += qvtest::readFile(path);
      // Keeps a file's last line apart from the next file's first when it lacks a newline.
      into += "\n";
    }
  }
  ::closedir(dir);
}

}  // namespace

std::string gameIceSources() {
  std::string sources;
  appendIceSources(qvtest::gameDir(), sources);
  return sources;
}

bool isLanguageWord(const std::string& name) {
  static const char* const kWords[] = {"left", "right", "mid",  "len",  "instr", "chr",   "asc",  "val",
                                       "str",  "int",   "frac", "sin",  "cos",   "tan",   "atn",  "xyangle",
                                       "abs",  "sqrt",  "rand", "clamp", "wrap", "hbound"};
  for (const char* word : kWords) {
    if (name == word) return true;
  }
  return false;
}

}  // namespace docstest
