// The user profile (userprofile.txt): loaded into an empty configuration
// list as the game loads it at start-up, then saved over itself as every
// change of a setting saves it. A profile read with bad lines must have been
// copied aside, as it was, before that save. Then the round trip: the saved
// profile, loaded into an empty list again, has no bad line and gives the
// same settings in the same order. And the profile's own lines, read
// without the reader: each plain "name=value" line (CR, LF and CR LF end a
// line) gives a setting of that name, unless the profile was copied aside
// as damaged.

#include "FuzzSupport.h"

#include "util/StringUtil.h"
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The lines of the profile, split at CR, LF and CR LF.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// The names of the plain setting lines: not a header, comment or blank
// line, with a name before the "=" and no NUL byte. The names that exclude
// each other ("fullscreen", "windowed") are left out.
std::vector<std::string> plainNames(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : linesOf(text)) {
    size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '[' || line[at] == '#' || line[at] == ';') continue;
    if (line.find('\0') != std::string::npos) continue;
    const size_t equals = line.find('=', at);
    if (equals == std::string::npos) continue;
    std::string name = line.substr(at, equals - at);
    while (!name.empty() && isBlank(name.back())) name.pop_back();
    if (name.empty() || compareNoCase(name.c_str(), "fullscreen") == 0 ||
        compareNoCase(name.c_str(), "windowed") == 0) {
      continue;
    }
    names.push_back(name);
  }
  return names;
}

bool hasSetting(const Settings& all, const std::string& name) {
  for (const auto& setting : all) {
    if (compareNoCase(setting.first.c_str(), name.c_str()) == 0) return true;
  }
  return false;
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
  if (!copied) {
    for (const std::string& name : plainNames(qvfuzz::textOf(data, size))) {
      if (!hasSetting(first, name)) fail("a setting line was lost without a copy");
    }
  }

  clearSettings();
  if (vesk_loadconfigfile(path.c_str()) != 0) fail("the saved profile has bad lines");
  if (settings() != first) fail("the saved profile does not give the settings it was saved from");
  clearSettings();
  return 0;
}
