// Every ICE example of docs/ compiles with the game's compiler against the
// built game folder. A block fenced as "ice" is a whole source file; "ice
// class" holds members and is compiled inside a class, "ice sub" holds
// statements and is compiled inside a sub of such a class; "extends Base"
// after either names the wrapper class's base. docs/README.md states the
// convention for authors.

#include "DocPages.h"

#include "icec/IceCompileCommand.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kWrapperClass = "DocExample";

struct Example {
  std::string source;
  std::string className;
  int linesBefore = 0;  // wrapper lines above the block's first line
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> found;
  for (std::string word; in >> word;) found.push_back(word);
  return found;
}

// The output line chooses a folder of the game folder: the example is
// compiled beside its temporary source instead, line numbers kept.
std::string withoutOutputLines(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    kept += (line.rfind("#output", 0) == 0 ? "' " + line : line) + "\n";
  }
  return kept;
}

// The source an example's fence asks for; false for a block that is no ICE
// example.
bool makeExample(const docstest::FencedBlock& block, Example& example, std::string& problem) {
  const std::vector<std::string> info = words(block.info);
  if (info.empty() || info[0] != "ice") return false;
  std::string kind = "file";
  std::string base;
  size_t at = 1;
  if (at < info.size() && (info[at] == "class" || info[at] == "sub")) kind = info[at++];
  if (at + 1 < info.size() && info[at] == "extends") {
    base = info[at + 1];
    at += 2;
  }
  if (at != info.size() || (kind == "file" && !base.empty())) {
    problem = "the fence \"```" + block.info + "\" is none of ice, ice class [extends Base], ice sub [extends Base]";
    return true;
  }
  const std::string body = withoutOutputLines(block.text);
  if (kind == "file") {
    static const std::regex kClass("^\\s*class\\s+([A-Za-z_][A-Za-z0-9_]*)", std::regex::icase | std::regex::multiline);
    for (std::sregex_iterator it(body.begin(), body.end(), kClass), end; it != end; ++it) {
      example.className = (*it)[1].str();
    }
    if (example.className.empty()) {
      problem = "an \"ice\" block is a whole source file and defines a class; fence a fragment as \"ice class\" or \"ice sub\"";
      return true;
    }
    example.source = body;
    return true;
  }
  example.className = kWrapperClass;
  example.source = std::string("class ") + kWrapperClass + (base.empty() ? "" : " extends " + base) + "\n";
  example.linesBefore = 1;
  if (kind == "sub") {
    example.source += "  sub example()\n" + body + "  end sub\n";
    example.linesBefore = 2;
  } else {
    example.source += body;
  }
  example.source += "end class\n";
  return true;
}

// A block without an info string that looks like ICE: it would escape the
// compile, so it must say what it is.
bool looksLikeIce(const std::string& text) {
  static const std::regex kIce("^\\s*(class\\s+\\w+|end\\s+(sub|function|class)|(public\\s+|private\\s+)?(sub|function)\\s+\\w+\\s*\\()",
                               std::regex::icase | std::regex::multiline);
  return std::regex_search(text, kIce);
}

}  // namespace

TEST(DocExamples, EveryIceBlockCompilesAgainstTheGameFolder) {
  const std::string folder = qvtest::makeTempDir("qvdocs");
  int compiled = 0;
  for (const docstest::DocPage& page : docstest::docPages()) {
    for (const docstest::FencedBlock& block : page.blocks()) {
      const std::string where = page.name + ":" + std::to_string(block.line);
      if (block.info.empty()) {
        EXPECT_FALSE(looksLikeIce(block.text))
            << where << ": a block of ICE code needs the fence \"```ice\" (or \"```text\" for a form that is no code)";
        continue;
      }
      Example example;
      std::string problem;
      if (!makeExample(block, example, problem)) continue;
      if (!problem.empty()) {
        ADD_FAILURE() << where << ": " << problem;
        continue;
      }
      const std::string path = folder + "/" + example.className + ".ice";
      ASSERT_TRUE(qvtest::writeFile(path, example.source));
      std::ostringstream out;
      std::ostringstream err;
      const int status = runIcec({"--game", qvtest::gameDir(), path}, out, err);
      EXPECT_EQ(status, 0) << where << ": the example does not compile (its line n is the page's line "
                           << block.line << " + n - " << example.linesBefore + 1 << "):\n"
                           << err.str() << "--- as compiled:\n"
                           << example.source;
      EXPECT_EQ(err.str(), "") << where;
      ++compiled;
    }
  }
  EXPECT_GT(compiled, 0) << "no ICE example was found in docs/";
}
