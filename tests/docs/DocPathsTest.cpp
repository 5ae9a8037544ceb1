// Every page of docs/ that the tree names exists: the paths of pages below
// docs/ named in the sources, the content and the pages, and the pages' own
// references to each other by file name.

#include "DocPages.h"

#include "support/TestHome.h"

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Folders of the source tree that hold no sources of its own: the build
// trees (build/, build-*/) and hidden ones.
bool skipped(const std::string& name) { return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0; }

bool isText(const std::string& name) {
  static const char* const kBinary[] = {".png", ".tga", ".wav", ".mp3", ".pak", ".vmf", ".cob"};
  for (const char* ext : kBinary) {
    const std::string e = ext;
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return false;
  }
  return true;
}

void checkFolder(const std::string& root, const std::string& relative, int& files) {
  static const std::regex kDocPath("(^|[^A-Za-z0-9_./-])docs/([A-Za-z0-9_./-]*[A-Za-z0-9_-]\\.md)");
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  DIR* dir = ::opendir(folder.c_str());
  ASSERT_NE(dir, nullptr) << folder;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || (relative.empty() && skipped(name))) continue;
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    if (entry->d_type == DT_DIR) {
      checkFolder(root, rel, files);
      continue;
    }
    if (entry->d_type != DT_REG || !isText(name)) continue;
    ++files;
    const std::string text = qvtest::readFile(root + "/" + rel);
    if (text.find("docs/") == std::string::npos) continue;
    for (std::sregex_iterator it(text.begin(), text.end(), kDocPath), end; it != end; ++it) {
      const std::string page = "docs/" + (*it)[2].str();
      EXPECT_TRUE(qvtest::fileExists(root + "/" + page)) << rel << " names " << page << ", which does not exist";
    }
  }
  ::closedir(dir);
}

}  // namespace

TEST(DocPaths, EveryDocPathTheTreeNamesExists) {
  int files = 0;
  checkFolder(qvtest::sourceDir(), "", files);
  EXPECT_GT(files, 100) << "the source tree was not found at " << qvtest::sourceDir();
}

TEST(DocPaths, EveryPageThePagesNameExists) {
  static const std::regex kPage("([A-Za-z0-9_-]+\\.md)");
  for (const docstest::DocPage& page : docstest::docPages()) {
    for (const auto& [span, line] : page.codeSpans()) {
      std::smatch match;
      if (!std::regex_match(span, match, kPage)) continue;
      EXPECT_TRUE(qvtest::fileExists(qvtest::sourceDir() + "/docs/" + match[1].str()))
          << page.name << ":" << line << ": " << span << " is no page of docs/";
    }
  }
}
