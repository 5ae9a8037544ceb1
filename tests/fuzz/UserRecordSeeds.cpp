// Writes the seeds of the user_record target: user files as the game's own
// save writes them (a new user, one with completions, one with an unlock
// record and options) and a damaged copy, into the folder given.

#include "match/UserRecord.h"

#include <cstdio>
#include <string>

namespace {

bool write(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  UserRecord users;
  users.newUser("newbie");
  bool ok = write(folder + "/new_user.usr", users.saveText());

  users.setBoolRecord("ScenarioCompleted-Scenarios/s_Brawl.vmf", true);
  users.setBoolRecord("ScenarioCompleted-Scenarios/s_Sprint.vmf", true);
  ok = write(folder + "/completions.usr", users.saveText()) && ok;

  users.setIntRecord("ScenarioUnlock-Scenarios/S_FinalShowdown.vmf", -123456789);
  users.setFloatRecord("CDVolume", 0.75f);
  users.setFloatRecord("Gamma", 1.2f);
  users.setStringRecord("lastScenario", "Scenarios/s_Brawl.vmf");
  const std::string full = users.saveText();
  ok = write(folder + "/unlocked.usr", full) && ok;

  // Cut in the middle of the string section.
  ok = write(folder + "/damaged.usr", full.substr(0, full.size() - full.size() / 5)) && ok;
  // Counts that disagree with the lines after them: the string count made
  // smaller, the int count the smallest number, and a duplicated line that
  // pushes the last int record past its count.
  const std::string strings = std::to_string(users.stringRecords().size()) + "\n";
  const size_t stringCount = full.rfind("\n" + strings) + 1;
  ok = write(folder + "/count_too_low.usr", full.substr(0, stringCount) + "2\n" +
                                                full.substr(stringCount + strings.size())) &&
       ok;
  const size_t intCount = full.find('\n') + 1;
  const size_t firstInt = full.find('\n', intCount) + 1;
  ok = write(folder + "/smallest_count.usr", full.substr(0, intCount) + "-2147483648" + full.substr(firstInt - 1)) &&
       ok;
  const size_t secondInt = full.find('\n', firstInt) + 1;
  ok = write(folder + "/duplicated_line.usr",
             full.substr(0, secondInt) + full.substr(firstInt, secondInt - firstInt) + full.substr(secondInt)) &&
       ok;
  users.clearRecords();
  return ok ? 0 : 1;
}
