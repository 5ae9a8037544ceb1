/*
 * Copies, empties and rebuilds the process-wide configuration list through the vesk_ functions,
 * and lays out profile files for tests that read them. The list is read in one place, configPairs,
 * on which clearing, dumping and saving are built. A pair without a value stays distinct from one
 * with an empty value, as nullopt, from reading to putting back.
 */
#include "support/ConfigScope.h"

#include "support/TestHome.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_paths.h"

#include <cstdlib>
#include <sys/stat.h>

namespace qvtest {
namespace {

// A name no setting ever has, to read the default value.
constexpr const char* kUnusedName = "\x01qvtest-unused";

void clearAll() {
  // Walks a copy of the list, so removing entries does not disturb the walk.
  for (const auto& pair : configPairs()) vesk_removeconfig(pair.first.c_str());
}

}  // namespace

void registerGameOptions() {
  vesk_registerdefaultoptions();
  vesk_registeroption("gllibrary", 'g', "Select 3D rendering library", kVeskRequiredArgument);
}

ProfilePlaces::ProfilePlaces()
    : home(makeTempDir("qvhome")), data(makeTempDir("qvdata")), prefs(home + "/.vesk/quintaver") {}

void ProfilePlaces::setUp(const std::string& shared, const std::string& inData, const std::string& inPrefs) {
  setenv("HOME", home.c_str(), 1);
  setenv("QUINTAVER_DATA", data.c_str(), 1);
  // mkdir makes one level at a time, so this folder has to exist before prefs beneath it.
  mkdir((home + "/.vesk").c_str(), 0700);
  mkdir(prefs.c_str(), 0700);
  writeFile(home + "/.vesk/userprofile.txt", shared);
  writeFile(data + "/userprofile.txt", inData);
  writeFile(prefs + "/userprofile.txt", inPrefs);
  vesk_initpaths("/bin/true");
}

ConfigPairs configPairs() {
  ConfigPairs pairs;
  vesk_foreachconfig(
      [](const char* name, const char* value, void* user) {
        static_cast<ConfigPairs*>(user)->emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      },
      &pairs);
  return pairs;
}

std::string configDump() {
  std::string dump;
  for (const auto& pair : configPairs()) dump += pair.first + (pair.second ? "=" + *pair.second : "") + ";";
  return dump;
}

ConfigScope::ConfigScope() : mSaved(configPairs()) {
  // No entry matches this name, so the answer is the default. Null means there is none;
  // mSavedDefault then stays empty and the destructor hands null back.
  const char* fallback = vesk_getconfig(kUnusedName);
  if (fallback) mSavedDefault = fallback;
  clearAll();
  vesk_setconfigdefault(nullptr);
}

ConfigScope::~ConfigScope() {
  clearAll();
  for (const auto& pair : mSaved) vesk_insertconfig(pair.first.c_str(), pair.second ? pair.second->c_str() : nullptr);
  vesk_setconfigdefault(mSavedDefault ? mSavedDefault->c_str() : nullptr);
}

}  // namespace qvtest
