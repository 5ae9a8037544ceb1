#ifndef QV_TESTS_SUPPORT_CONFIGSCOPE_H
#define QV_TESTS_SUPPORT_CONFIGSCOPE_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using ConfigPairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The configuration list as it stands, in list order.
ConfigPairs configPairs();
// The list as one text, "name=value;" per pair and "name;" for a pair
// without value, for comparing in tests.
std::string configDump();

// Registers the options the game registers: the defaults and "gllibrary".
void registerGameOptions();

// The three places a user profile is read from, in temporary directories:
// the home directory's shared ".vesk", the data directory (named by the
// environment) and the preferences directory. For a child process, since
// setUp moves the program's paths there.
struct ProfilePlaces {
  ProfilePlaces();
  void setUp(const std::string& shared, const std::string& inData, const std::string& inPrefs);
  std::string home;
  std::string data;
  std::string prefs;
};

// Empties the configuration list (and its default) for its lifetime and puts
// back what was there when it ends, so a test's settings never reach another.
class ConfigScope {
public:
  ConfigScope();
  ~ConfigScope();
  ConfigScope(const ConfigScope&) = delete;
  ConfigScope& operator=(const ConfigScope&) = delete;

private:
  ConfigPairs mSaved;
  std::optional<std::string> mSavedDefault;
};

}  // namespace qvtest

#endif
