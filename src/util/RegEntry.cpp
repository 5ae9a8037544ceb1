/*
 * Reads and writes one named setting through the process configuration. The constructor splits the
 * key once; afterwards reads and stores use its last component, while root and path are just kept
 * for callers. No value is cached here: getValue looks it up afresh for each reader, and the
 * setters all end in store.
 */
#include "util/RegEntry.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_profile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace util {
namespace {

constexpr const char* kBasePath = "Software\\Plumtrex\\Quintaver";
constexpr const char* kKeySeparators = "/\\";
constexpr const char* kUserRootName = "user";
constexpr const char* kMachineRootName = "machine";
// The program directory is always the working directory, whatever is stored.
constexpr const char* kProgramDirectoryName = "Program_Directory";
constexpr const char* kProgramDirectory = ".";
constexpr int kFloatDecimals = 3;

}  // namespace

RegEntry::RegEntry(const std::string& key) : mRoot(kUserRoot), mPath(kBasePath) {
  std::vector<std::string> parts;
  tokenize(key, kKeySeparators, parts);
  if (parts.empty()) return;
  if (parts.front() == kMachineRootName) mRoot = kMachineRoot;
  else if (parts.front() == kUserRootName) mRoot = kUserRoot;
  mValueName = parts.back();
  // "user/rodevedod/world/PhysicsRate" adds "rodevedod" and "world" to the path. The first
  // component is left out even when it names no root, and the last is the value name.
  for (size_t i = 1; i + 1 < parts.size(); ++i) mPath += "\\" + parts[i];
}

const char* RegEntry::getValue() const {
  if (mValueName == kProgramDirectoryName) return kProgramDirectory;
  const char* value = vesk_getconfig(mValueName.c_str());
  return value ? value : "";
}

// An empty value counts as missing, so storing "" or null makes the setting stop existing.
bool RegEntry::exists() const { return getValue()[0] != '\0'; }

std::string RegEntry::getString() const { return getValue(); }

float RegEntry::getFloat() const { return static_cast<float>(std::strtod(getValue(), nullptr)); }

int RegEntry::getInt() const {
  long number = std::strtol(getValue(), nullptr, 10);
  // Where long is wider than int, "3000000000" would not survive the cast, so it becomes INT_MAX.
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

void RegEntry::store(const char* text) {
  if (mValueName.empty()) {
    ErrorLog::printError("RegEntry::store(): a setting needs a key, nothing stored\n");
    return;
  }
  // The pair goes in before the profile is saved, so that the saved file includes it.
  vesk_insertconfig(mValueName.c_str(), text ? text : "");
  vesk_saveprofile(nullptr);
}

void RegEntry::setString(const std::string& text) { store(text.c_str()); }
void RegEntry::setCString(const char* text) { store(text); }

float RegEntry::setFloat(float value) {
  store(floatToString(value, kFloatDecimals).c_str());
  // The caller gets the number unrounded, so 0.12345 comes back here although a later getFloat
  // reads the three-decimal text.
  return value;
}

void RegEntry::setInt(int value) { store(std::to_string(value).c_str()); }

// The temporary string keeps the text independent of whatever the insert does to the pair it was
// read from.
void RegEntry::copyValue(const RegEntry& other) { store(std::string(other.getValue()).c_str()); }

bool RegEntry::equals(const std::string& text) const { return text == getValue(); }

bool RegEntry::equalsCString(const char* text) const { return text != nullptr && std::strcmp(text, getValue()) == 0; }

}  // namespace util
