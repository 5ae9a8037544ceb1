// The user profile (userprofile.txt): loaded into an empty configuration
// list as the game loads it at start-up, then saved over itself as every
// change of a setting saves it. A profile read with bad lines must have been
// copied aside, as it was, before that save. Then the round trip: the saved
// profile, loaded into an empty list again, has no bad line and gives the
// same settings in the same order.

#include "FuzzSupport.h"

#include "util/linux/vesk_config.h"
#include "util/linux/vesk_profile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "profile: %s\n", what);
  std::abort();
}

void collect(const char* name, const char* value, void* user) {
  static_cast<Settings*>(user)->emplace_back(name, value != nullptr ? value : "(none)");
}

Settings settings() {
  Settings all;
  vesk_foreachconfig(&collect, &all);
  return all;
}

void clearSettings() {
  for (const auto& setting : settings()) vesk_removeconfig(setting.first.c_str());
  if (!settings().empty()) fail("the configuration list could not be emptied");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  clearSettings();
  const std::string path = qvfuzz::writeScratchFile("userprofile.txt", data, size);
  const std::string copy = path + ".bad";
  std::remove(copy.c_str());
  const int bad = vesk_loadconfigfile(path.c_str());
  const Settings first = settings();
  if (!first.empty()) qvfuzz::reachedReader();
  if (vesk_saveprofile(path.c_str()) != 1) fail("the profile could not be saved");
  struct stat kept {};
  const bool copied = ::stat(copy.c_str(), &kept) == 0;
  if ((bad > 0) != copied) fail(copied ? "a sound profile was copied aside" : "a damaged profile left no copy");
  if (copied && qvfuzz::readFile(copy) != qvfuzz::textOf(data, size)) fail("the copy is not the profile as it was");

  clearSettings();
  if (vesk_loadconfigfile(path.c_str()) != 0) fail("the saved profile has bad lines");
  if (settings() != first) fail("the saved profile does not give the settings it was saved from");
  clearSettings();
  return 0;
}
