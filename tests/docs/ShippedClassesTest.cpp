// The game's own chassis and component classes against the content page:
// each method the page says a kind of class must define is defined by
// every shipped class of that kind (or by a class between it and the
// kind's base), not left to the base class's default answer.

#include "DocPages.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ICE names ignore letter case.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct ShippedClass {
  std::string base;
  std::set<std::string> functions;
  std::string file;
};

// Every class of the ICE sources below the folder, by lower-case name.
void readClasses(const std::filesystem::path& folder, std::map<std::string, ShippedClass>& into) {
  static const std::regex kClass("class[ \\t]+([A-Za-z_][A-Za-z0-9_]*)(?:[ \\t]+extends[ \\t]+([A-Za-z_][A-Za-z0-9_]*))?.*");
  static const std::regex kFunction("(?:(?:public|private)[ \\t]+)?function[ \\t]+([A-Za-z_][A-Za-z0-9_]*)[ \\t]*\\(.*");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".ice") continue;
    std::istringstream lines(qvtest::readFile(entry.path().string()));
    std::string line;
    ShippedClass* current = nullptr;
    while (std::getline(lines, line)) {
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos) continue;
      const std::string text = line.substr(start);
      std::smatch match;
      if (std::regex_match(text, match, kClass)) {
        current = &into[lowered(match[1].str())];
        current->base = lowered(match[2].str());
        current->file = entry.path().filename().string();
      } else if (lowered(text).rfind("end class", 0) == 0) {
        current = nullptr;
      } else if (current != nullptr && std::regex_match(text, match, kFunction)) {
        current->functions.insert(lowered(match[1].str()));
      }
    }
  }
}

// The methods the content page's table says a kind must define: the
// getters named before the first ";" of its "must define" cell.
std::vector<std::string> requiredBy(const std::vector<docstest::DocPage>& pages, const std::string& kind) {
  std::vector<std::string> names;
  for (const docstest::DocPage& page : pages) {
    if (page.name != "content.md") continue;
    for (const docstest::TableRow& row : page.tableRows()) {
      if (row.cells.size() != 4 || row.cells[0] != kind) continue;
      const std::string required = row.cells[3].substr(0, row.cells[3].find(';'));
      static const std::regex kGetter("`(get[A-Za-z0-9_]*)`");
      for (std::sregex_iterator it(required.begin(), required.end(), kGetter), end; it != end; ++it) {
        names.push_back((*it)[1].str());
      }
    }
  }
  return names;
}

}  // namespace

TEST(ShippedClasses, DefineWhatTheContentPageCallsRequired) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(qvtest::sourceDir()) / "data";
  std::map<std::string, ShippedClass> classes;
  readClasses(data / "Include", classes);
  struct Kind {
    const char* name;      // as the page's table writes it
    const char* folder;    // where the game ships its classes of the kind
    const char* base;      // the class whose defaults do not count
  };
  const Kind kinds[] = {
      {"chassis", "Vehicles", "chassis"},
      {"physical component", "Components/Physical", "physicalcomponent"},
      {"logical component", "Components/Logical", "logicalcomponent"},
  };
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  for (const Kind& kind : kinds) {
    const std::vector<std::string> required = requiredBy(pages, kind.name);
    ASSERT_GE(required.size(), 2u) << "content.md names what a " << kind.name << " must define";
    std::map<std::string, ShippedClass> shipped;
    readClasses(data / kind.folder, shipped);
    classes.insert(shipped.begin(), shipped.end());
    int checked = 0;
    for (const auto& [name, shippedClass] : shipped) {
      // Only classes of the kind: the chain of bases reaches its base.
      std::set<std::string> defined;
      std::string at = name;
      bool ofKind = false;
      for (int depth = 0; depth < 16 && classes.count(at) == 1; ++depth) {
        if (at == kind.base) {
          ofKind = true;
          break;
        }
        defined.insert(classes[at].functions.begin(), classes[at].functions.end());
        at = classes[at].base;
      }
      if (!ofKind) continue;
      ++checked;
      for (const std::string& method : required) {
        EXPECT_EQ(defined.count(lowered(method)), 1u)
            << shippedClass.file << ": the " << kind.name << " " << name << " does not define " << method
            << ", which content.md calls required";
      }
    }
    EXPECT_GE(checked, 2) << "shipped classes of the kind " << kind.name;
  }
}
