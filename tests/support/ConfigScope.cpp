#include "support/ConfigScope.h"

#include "util/linux/vesk_config.h"

namespace qvtest {
namespace {

// A name no setting ever has, to read the default value.
constexpr const char* kUnusedName = "\x01qvtest-unused";

void clearAll() {
  for (const auto& pair : configPairs()) vesk_removeconfig(pair.first.c_str());
}

}  // namespace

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
