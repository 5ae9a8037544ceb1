// The console commands page against the registry: every command the game
// registers is on the page, and every command a row of the page's tables
// names is registered.

#include "DocPages.h"

#include "app/Startup.h"
#include "util/ConsoleCommand.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The first word of each code span of the text.
std::set<std::string> spanWords(const std::string& text) {
  std::set<std::string> words;
  static const std::regex kSpan("`([^`]+)`");
  for (std::sregex_iterator it(text.begin(), text.end(), kSpan), end; it != end; ++it) {
    std::istringstream span((*it)[1].str());
    std::string word;
    if (span >> word) words.insert(word);
  }
  return words;
}

// Every word that help lists by group ("group: a, b, c").
std::set<std::string> registeredWords() {
  std::set<std::string> words;
  std::istringstream lines(ConsoleCommand::listCommandsByGroup());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream list(line.substr(line.find(':') + 1));
    for (std::string word; std::getline(list, word, ',');) {
      const size_t begin = word.find_first_not_of(' ');
      if (begin != std::string::npos) words.insert(word.substr(begin));
    }
  }
  return words;
}

}  // namespace

TEST(DocConsoleCommands, EveryCommandIsOnThePageAndThePageNamesNoOther) {
  // The game's start-up links every subsystem's commands into the process.
  volatile auto start = &runGame;
  (void)start;
  const docstest::DocPage* page = nullptr;
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  for (const docstest::DocPage& p : pages) {
    if (p.name == "console-commands.md") page = &p;
  }
  ASSERT_NE(page, nullptr) << "docs/console-commands.md";

  std::set<std::string> named;
  int rows = 0;
  for (const docstest::TableRow& row : page->tableRows()) {
    if (row.cells.empty() || row.cells[0].find('`') == std::string::npos) continue;
    ++rows;
    for (const std::string& word : spanWords(row.cells[0])) {
      named.insert(word);
      EXPECT_NE(ConsoleCommand::find(word), nullptr)
          << "console-commands.md:" << row.line << ": `" << word << "` is no command of the game";
    }
  }
  const std::set<std::string> registered = registeredWords();
  EXPECT_GT(registered.size(), 40u) << "the game's commands are not all linked";
  for (const std::string& word : registered) {
    EXPECT_EQ(named.count(word), 1u) << "the command " << word << " is not in a table of console-commands.md";
  }
  EXPECT_GT(rows, 0);
}
