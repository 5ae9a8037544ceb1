// The built-ins page against the registry's list: every built-in an ICE
// class can call is described there under its signature, with the system
// classes that carry it, and the pages name no built-in that is not
// registered.

#include "DocPages.h"

#include "system/BuiltinRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

constexpr const char* kBuiltinsPage = "ice-world-builtins.md";

// The families a built-in's access bits name, as the page writes them in
// its "carried by" column, in bit order.
std::string families(int accessBits) {
  static const char* const kFamilies[] = {"all",    "layout",       "vehicle", "game system", "scenario",
                                          "component", "arena object", "logical", "physical"};
  std::string text;
  for (int bit = 0; bit < 9; ++bit) {
    if ((accessBits & (1 << bit)) == 0) continue;
    if (!text.empty()) text += ", ";
    text += kFamilies[bit];
  }
  return text;
}

// The signature as the generated system classes declare the built-in.
std::string signature(const BuiltinRegistration& entry) {
  std::string text = std::string(entry.name) + "(" + entry.argumentText + ")";
  if (entry.returnText[0] != '\0') text += std::string(" ") + entry.returnText;
  return text;
}

const docstest::DocPage* page(const std::vector<docstest::DocPage>& pages, const std::string& name) {
  for (const docstest::DocPage& p : pages) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// The described rows of the built-ins page: a first cell that is one code
// span holding a call's signature.
std::map<std::string, docstest::TableRow> describedRows(const docstest::DocPage& builtins) {
  static const std::regex kSignature("`([A-Za-z_][A-Za-z0-9_]*)\\(.*\\)[^`]*`");
  std::map<std::string, docstest::TableRow> rows;
  for (const docstest::TableRow& row : builtins.tableRows()) {
    std::smatch match;
    if (row.cells.empty() || !std::regex_match(row.cells[0], match, kSignature)) continue;
    EXPECT_TRUE(rows.emplace(match[1].str(), row).second)
        << kBuiltinsPage << ":" << row.line << ": " << match[1] << " is described twice";
  }
  return rows;
}

// The names a page may use as ICE names: the registered built-ins, and the
// procedures and variables that the pages' own examples and the game's
// classes (the system classes the game writes among them) declare.
std::set<std::string> knownNames(const std::vector<docstest::DocPage>& pages) {
  std::set<std::string> known;
  const BuiltinRegistration* list = BuiltinRegistration::list();
  for (size_t i = 0; i < BuiltinRegistration::kCount; ++i) known.insert(list[i].name);
  static const std::regex kDeclared(
      "(?:sub|function)[ \\t]+([A-Za-z_][A-Za-z0-9_]*)|([A-Za-z_][A-Za-z0-9_]*)[ \\t]+as\\b", std::regex::icase);
  std::string declarations;
  for (const docstest::DocPage& p : pages) {
    for (const docstest::FencedBlock& block : p.blocks()) declarations += block.text;
  }
  declarations += docstest::gameIceSources();
  for (std::sregex_iterator it(declarations.begin(), declarations.end(), kDeclared), end; it != end; ++it) {
    known.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  }
  return known;
}

}  // namespace

TEST(BuiltinsPage, EveryRegisteredBuiltinIsDescribedUnderItsSignature) {
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  const docstest::DocPage* builtins = page(pages, kBuiltinsPage);
  ASSERT_NE(builtins, nullptr);
  const std::map<std::string, docstest::TableRow> rows = describedRows(*builtins);
  std::set<std::string> registered;
  const BuiltinRegistration* list = BuiltinRegistration::list();
  for (size_t i = 0; i < BuiltinRegistration::kCount; ++i) {
    const BuiltinRegistration& entry = list[i];
    registered.insert(entry.name);
    const auto row = rows.find(entry.name);
    if (row == rows.end()) {
      ADD_FAILURE() << kBuiltinsPage << " does not describe the built-in " << signature(entry);
      continue;
    }
    const std::vector<std::string>& cells = row->second.cells;
    const std::string where = std::string(kBuiltinsPage) + ":" + std::to_string(row->second.line) + ": ";
    ASSERT_EQ(cells.size(), 3u) << where << "a built-in's row has three cells: signature, carried by, what it does";
    EXPECT_EQ(cells[0], "`" + signature(entry) + "`") << where << "the signature differs from the registry's";
    EXPECT_EQ(cells[1], families(entry.accessBits)) << where << "the system classes that carry " << entry.name;
    EXPECT_GE(cells[2].size(), 20u) << where << entry.name << " has no description";
    // Only a built-in without a handler of its own may be called not built.
    std::string description = cells[2];
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(description.find("not built") != std::string::npos, entry.handler == nullptr)
        << where << entry.name << (entry.handler == nullptr ? " is not built and the page does not say so"
                                                            : " is built but the page calls it not built");
  }
  for (const auto& [name, row] : rows) {
    EXPECT_EQ(registered.count(name), 1u) << kBuiltinsPage << ":" << row.line << ": " << name
                                          << " is described but no built-in of that name is registered";
  }
}

// A call written in the pages' prose, `camelCase(...)` or
// `system.name(...)`, names a built-in when it is nothing an ICE source of
// the game or of the pages declares: then the registry must know it.
TEST(BuiltinsPage, EveryCallThePagesNameExists) {
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  const std::set<std::string> known = knownNames(pages);
  static const std::regex kCall("system\\.([A-Za-z][A-Za-z0-9_]*)\\(.*|([a-z][a-z0-9]*[A-Z][A-Za-z0-9_]*)\\(.*");
  for (const docstest::DocPage& p : pages) {
    for (const auto& [span, line] : p.codeSpans()) {
      std::smatch match;
      if (!std::regex_match(span, match, kCall)) continue;
      const std::string name = match[1].matched ? match[1].str() : match[2].str();
      if (docstest::isLanguageWord(name)) continue;
      EXPECT_EQ(known.count(name), 1u) << p.name << ":" << line << ": `" << span << "` names " << name
                                       << ", which is no registered built-in and nothing the ICE sources declare";
    }
  }
}

// A bare name in camel case that looks like a built-in's (get..., set...,
// register..., ...) must be one, or something the ICE sources declare.
TEST(BuiltinsPage, EveryBareBuiltinLikeNameExists) {
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  const std::set<std::string> known = knownNames(pages);
  static const std::regex kBuiltinLike(
      "(?:system\\.)?((?:get|set|register|unregister|create|load|add|play|particles|fire|scan|radar|spawn)[A-Z][A-Za-z0-9]*)");
  for (const docstest::DocPage& p : pages) {
    for (const auto& [span, line] : p.codeSpans()) {
      std::smatch match;
      if (!std::regex_match(span, match, kBuiltinLike)) continue;
      EXPECT_EQ(known.count(match[1].str()), 1u)
          << p.name << ":" << line << ": `" << span << "` is no registered built-in and nothing the ICE sources declare";
    }
  }
}
