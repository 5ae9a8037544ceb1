// Every category a holo box's pick row can show has its catalogue entry,
// so that no pick row shows the catalogue's missing-key text: "Chassis",
// "Misc" and every getGroup answer of the shipped classes.
#include "support/TestHome.h"
#include "util/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The getGroup answers written in the ICE sources below a folder.
void collectGroups(const std::string& folder, std::set<std::string>& groups) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  static const std::regex answer("getGroup\\s*=\\s*\"([^\"]*)\"");
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ice") == 0) {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), answer), end; it != end; ++it) {
        groups.insert((*it)[1]);
      }
    } else {
      collectGroups(path, groups);
    }
  }
  ::closedir(dir);
}

TEST(CategoryCatalogueTest, EveryShippedCategoryHasItsEntry) {
  std::ifstream in(qvtest::sourceDir() + "/data/text/english.txt");
  ASSERT_TRUE(in.good());
  MessageCatalogue catalogue;
  catalogue.read(in);
  std::set<std::string> groups{"Chassis", "Misc"};
  for (const char* folder : {"Components", "Vehicles", "Include"}) {
    collectGroups(qvtest::sourceDir() + "/data/" + folder, groups);
  }
  EXPECT_GE(groups.size(), 5u);
  for (const std::string& group : groups) {
    if (group.empty()) continue;  // an empty answer is "Misc"
    EXPECT_NE(catalogue.find(group), nullptr) << group;
  }
}

}  // namespace
