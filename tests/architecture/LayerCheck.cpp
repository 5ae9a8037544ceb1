// The layer check: every folder of src/ may include and link only itself and
// the folders on lower layers of the table in docs/architecture.md.
//
//   qv_layer_check <layer table (markdown)> <source tree root>
//
// It reads every `#include "folder/..."` of every source file under
// <root>/src/ and every qv_* library that the folders' CMakeLists.txt files
// link (qv_add_library's DEPS and target_link_libraries), and prints one line
// per fault to the error stream, "<file>:<line>: <what>", sorted by file and
// line. Exit status: 0 without faults, 1 with faults, 2 when the table or the
// tree cannot be read.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A marker counts only when it is the whole line, apart from spaces around it.
const char* const kTableBegin = "<!-- layer-table:begin -->";
const char* const kTableEnd = "<!-- layer-table:end -->";
// checkLinks compares and cuts off exactly three characters, so a prefix of another length needs
// those numbers changed too.
const char* const kLibraryPrefix = "qv_";

// A lower number means a lower layer, and a folder may use only folders whose number is smaller
// than its own.
struct Layer {
  int number = 0;
  int line = 0;
};

// Folder name -> its layer.
using LayerTable = std::map<std::string, Layer>;

struct Fault {
  std::string file;
  int line = 0;
  std::string text;

  bool operator<(const Fault& other) const {
    if (file != other.file) return file < other.file;
    if (line != other.line) return line < other.line;
    return text < other.text;
  }
};

// Text of nothing but spaces gives an empty string. The casts are needed because isspace is
// undefined for negative char values.
std::string trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The cells of a markdown table row, without the outer bars.
std::vector<std::string> tableCells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  // The row must begin with a bar, which is skipped here. Each later bar closes a cell, so "| 1 |
  // `util/` | maths |" gives "1", "`util/`" and "maths". Text after the last bar becomes a cell
  // only if it is not blank, so a row without its closing bar still keeps its last cell.
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|') {
      cells.push_back(trim(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  if (!trim(cell).empty()) cells.push_back(trim(cell));
  return cells;
}

// "`world/`" -> "world".
std::string folderName(std::string cell) {
  // The backticks have to go first: in "`world/`" the slash is not the last character until they
  // are removed.
  cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
  while (!cell.empty() && cell.back() == '/') cell.pop_back();
  return cell;
}

// At most five digits and no sign are accepted, so std::stoi in readTable can neither throw nor
// overflow.
bool isNumber(const std::string& text) {
  return !text.empty() && text.size() < 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Slashes and capitals are refused, so a row can name only a folder directly under src/, never a
// nested one.
bool isFolderName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Reads the rows between the table's markers: "| layer | `folder/` | what it owns |".
// Header and separator rows have no number in their first cell.
bool readTable(const fs::path& path, const std::string& shownName, LayerTable& table, std::vector<Fault>& faults) {
  // Returns false only when there is no usable table. A bad row is recorded as a fault and reading
  // goes on, so one run shows the faults of several rows.
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path.string().c_str());
    return false;
  }
  std::string text;
  int lineNumber = 0;
  bool inside = false;
  bool ended = false;
  int lastNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    const std::string line = trim(text);
    if (line == kTableBegin) {
      inside = true;
      continue;
    }
    if (line == kTableEnd) {
      // An end marker that comes before the begin marker leaves this false, and the table is then
      // reported as missing.
      ended = inside;
      break;
    }
    if (!inside || line.empty() || line[0] != '|') continue;
    const std::vector<std::string> cells = tableCells(line);
    if (cells.empty() || !isNumber(cells[0])) continue;
    auto fault = [&](const std::string& what) { faults.push_back({shownName, lineNumber, what}); };
    if (cells.size() < 3 || cells[2].empty()) {
      fault("a row needs a layer, a folder and what the folder owns");
      continue;
    }
    const std::string folder = folderName(cells[1]);
    const int number = std::stoi(cells[0]);
    if (!isFolderName(folder)) {
      fault("\"" + cells[1] + "\" is not a folder name");
    } else if (table.count(folder)) {
      // A row refused here or in the neighbouring branches is not entered, so its folder, if no
      // other row lists it, is also reported as not in the table when it exists under src/.
      fault("folder " + folder + " is listed twice");
    } else if (number < lastNumber) {
      // Equal numbers may follow each other: 0, 1, 1, 2 passes, while a 1 after a 2 is a fault and
      // leaves lastNumber at 2.
      fault("layer " + cells[0] + " comes after layer " + std::to_string(lastNumber) + ": list the layers lowest first");
    } else {
      table[folder] = {number, lineNumber};
      lastNumber = number;
    }
  }
  if (!ended) {
    std::fprintf(stderr, "%s: no layer table between \"%s\" and \"%s\"\n", shownName.c_str(), kTableBegin, kTableEnd);
    return false;
  }
  if (table.empty()) {
    std::fprintf(stderr, "%s: the layer table lists no folder\n", shownName.c_str());
    return false;
  }
  return true;
}

bool isSourceFile(const fs::path& path) {
  static const char* const kExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".ipp"};
  const std::string extension = path.extension().string();
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* known) { return extension == known; });
}

// Walks the source tree and collects faults: checkTree picks the folders, checkFolder sends each
// file to checkIncludes or checkLinks, and both let checkEdge judge a single use. It keeps a
// reference to the table, which must therefore outlive it.
class Checker {
public:
  Checker(const LayerTable& table, const fs::path& root) : mTable(table), mRoot(root) {}

  // Handed out for writing: main adds the table's own faults to this list and sorts it.
  std::vector<Fault>& faults() { return mFaults; }
  int fileCount() const { return mFiles; }
  int includeCount() const { return mIncludes; }
  int linkCount() const { return mLinks; }

  bool checkTree() {
    const fs::path src = mRoot / "src";
    // With an error code, a missing folder makes is_directory return false instead of throwing.
    // The directory iterators have none and throw, which main catches.
    std::error_code error;
    if (!fs::is_directory(src, error)) {
      std::fprintf(stderr, "%s: no such folder\n", src.string().c_str());
      return false;
    }
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(src))
      if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      const std::string name = folder.filename().string();
      if (!mTable.count(name)) {
        mFaults.push_back({"src/" + name + "/", 0, "folder " + name + " is not in the layer table"});
        // An unlisted folder must be skipped, because checkEdge looks up the using folder with
        // at(), which throws for an unknown name.
        continue;
      }
      checkFolder(folder, name);
    }
    return true;
  }

private:
  void checkFolder(const fs::path& folder, const std::string& name) {
    // Files in subfolders are checked under the name of the top folder, whose layer holds for the
    // whole subtree.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const fs::path& path = entry.path();
      if (isSourceFile(path)) {
        ++mFiles;
        checkIncludes(path, name);
      } else if (path.filename() == "CMakeLists.txt") {
        checkLinks(path, name);
      }
    }
  }

  std::string shown(const fs::path& path) const { return path.lexically_relative(mRoot).generic_string(); }

  // Whether `from` may use `to`; otherwise records why not.
  // The fault reads "<who> <what>, but ...".
  void checkEdge(const std::string& from, const std::string& to, const std::string& file, int line,
                 const std::string& who, const std::string& what) {
    if (from == to) return;
    auto target = mTable.find(to);
    if (target == mTable.end()) {
      mFaults.push_back({file, line, who + " " + what + ", but " + to + " is not in the layer table"});
      return;
    }
    const Layer& own = mTable.at(from);
    // Only a strictly lower layer is allowed: from layer 3, a folder on layer 2 passes, while one
    // on layer 3 or 4 is a fault.
    if (target->second.number < own.number) return;
    const std::string where = target->second.number == own.number ? " is on the same layer as " : " lies above ";
    mFaults.push_back({file, line,
                       who + " " + what + ", but " + to + " (layer " + std::to_string(target->second.number) + ")" +
                           where + from + " (layer " + std::to_string(own.number) + ")"});
  }

  // `#include "a/b.h"` names folder a; so does `#include <a/b.h>` when a is
  // a listed folder (system headers such as <GL/gl.h> are not checked).
  void checkIncludes(const fs::path& path, const std::string& folder) {
    std::ifstream in(path);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
      ++lineNumber;
      // Spaces are allowed before and after the hash sign and after the word, so "#  include" is
      // found too. A line that starts with // is passed over, as its first character is not a hash
      // sign.
      size_t i = text.find_first_not_of(" \t");
      if (i == std::string::npos || text[i] != '#') continue;
      i = text.find_first_not_of(" \t", i + 1);
      if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
      i = text.find_first_not_of(" \t", i + 7);
      if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) continue;
      const char close = text[i] == '"' ? '"' : '>';
      const size_t end = text.find(close, i + 1);
      if (end == std::string::npos) continue;
      const std::string header = text.substr(i + 1, end - i - 1);
      const size_t slash = header.find('/');
      // A header without a slash names no folder, so it is neither counted nor checked.
      if (slash == std::string::npos) continue;
      const std::string target = header.substr(0, slash);
      // A quoted path with an unlisted folder goes on to checkEdge, which reports it; only the
      // angle form is let through.
      if (close == '>' && !mTable.count(target)) continue;
      ++mIncludes;
      checkEdge(folder, target, shown(path), lineNumber, folder, "includes \"" + header + "\"");
    }
  }

  struct Token {
    std::string text;
    int line = 0;
  };

  // The words of a CMake file with their lines, comments dropped and
  // parentheses as words of their own.
  static std::vector<Token> cmakeTokens(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Token> tokens;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
      ++lineNumber;
      std::string word;
      // Inside quotes, spaces, parentheses and # are ordinary characters, so a quoted text stays
      // one word and does not start a comment. The quotes themselves are dropped.
      bool quoted = false;
      auto flush = [&]() {
        if (!word.empty()) tokens.push_back({word, lineNumber});
        word.clear();
      };
      for (char c : text) {
        if (c == '"') {
          quoted = !quoted;
          continue;
        }
        if (!quoted && c == '#') break;
        if (!quoted && (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')')) {
          flush();
          if (c == '(' || c == ')') tokens.push_back({std::string(1, c), lineNumber});
          continue;
        }
        word += c;
      }
      // The end of a line also ends a word, so the last one is stored here with the line it stands
      // on.
      flush();
    }
    return tokens;
  }

  // CMake command names ignore case, so TARGET_LINK_LIBRARIES has to match as well.
  static std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  // Each qv_* word after the target in qv_add_library(...) and
  // target_link_libraries(...) is a library the folder links.
  void checkLinks(const fs::path& path, const std::string& folder) {
    const std::vector<Token> tokens = cmakeTokens(path);
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
      const std::string command = lower(tokens[i].text);
      if ((command != "qv_add_library" && command != "target_link_libraries") || tokens[i + 1].text != "(") continue;
      size_t j = i + 2;
      if (j >= tokens.size() || tokens[j].text == ")") continue;
      const std::string target = tokens[j].text;
      int depth = 1;
      // Starts behind the target, so the library's own name is not taken for a link. Nested
      // parentheses are counted, and the loop ends behind the one that closes the command.
      for (++j; j < tokens.size() && depth > 0; ++j) {
        const std::string& word = tokens[j].text;
        if (word == "(") ++depth;
        if (word == ")") --depth;
        if (word.compare(0, 3, kLibraryPrefix) != 0) continue;
        ++mLinks;
        // What follows the prefix is taken as the folder: "qv_world" is checked as "world". Words
        // such as DEPS or PRIVATE lack the prefix and were passed over above.
        checkEdge(folder, word.substr(3), shown(path), tokens[j].line, target, "links " + word);
      }
      // The loop's own increment then lands on the first word after the command.
      i = j - 1;
    }
  }

  const LayerTable& mTable;
  fs::path mRoot;
  std::vector<Fault> mFaults;
  int mFiles = 0;
  int mIncludes = 0;
  int mLinks = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <layer table (markdown)> <source tree root>\n", argv[0]);
    return 2;
  }
  const fs::path tablePath = argv[1];
  const fs::path root = argv[2];
  // The table is named from the tree's root when it lies inside the tree.
  const fs::path fromRoot = tablePath.lexically_relative(root);
  // The relative path is empty when none can be formed, for instance between an absolute and a
  // relative path, and it starts with ".." when the table lies outside the root. The test for
  // empty comes first because an empty path has no first element to read.
  const bool insideRoot = !fromRoot.empty() && *fromRoot.begin() != "..";
  const std::string tableName = (insideRoot ? fromRoot : tablePath).generic_string();
  LayerTable table;
  std::vector<Fault> tableFaults;
  if (!readTable(tablePath, tableName, table, tableFaults)) return 2;

  Checker checker(table, root);
  std::vector<Fault>& faults = checker.faults();
  // The table's faults join the same list before the tree is checked, so the sort below mixes both
  // kinds by file and line.
  faults.insert(faults.end(), tableFaults.begin(), tableFaults.end());
  try {
    if (!checker.checkTree()) return 2;
  } catch (const fs::filesystem_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  std::sort(faults.begin(), faults.end());
  for (const Fault& fault : faults) {
    if (fault.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", fault.file.c_str(), fault.line, fault.text.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", fault.file.c_str(), fault.text.c_str());
  }
  // The summary goes to standard output with or without faults, while the faults themselves go to
  // the error stream.
  std::printf("layer check: %zu folders in the table; %d source files, %d includes, %d links checked: ", table.size(),
              checker.fileCount(), checker.includeCount(), checker.linkCount());
  if (faults.empty()) {
    std::printf("no fault\n");
    return 0;
  }
  std::printf("%zu fault(s). A folder uses only folders on lower layers of the table in %s; see its text for the "
              "host interfaces that carry calls upwards.\n",
              faults.size(), tableName.c_str());
  return 1;
}
