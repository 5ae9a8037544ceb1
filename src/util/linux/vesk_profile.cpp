#include "util/linux/vesk_profile.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_ini.h"
#include "util/linux/vesk_paths.h"

#include <string>

namespace {

void addPair(const char* name, const char* value, void* user) {
  vesk_ini_setvalue(static_cast<vesk_ini_file*>(user), nullptr, name, value);
}

}  // namespace

void vesk_loadconfigfile(const char* path) {
  vesk_ini_file* ini = vesk_ini_parse(path, true);
  if (ini == nullptr) return;
  if (vesk_ini_iterator* it = vesk_ini_iterate(ini, nullptr)) {
    do {
      const char* key = nullptr;
      const char* value = nullptr;
      if (vesk_ini_iteratorget(it, &key, &value)) vesk_insertconfig(key, value);
    } while (vesk_ini_iteratornext(it));
    vesk_ini_iteratorfree(it);
  }
  vesk_ini_free(ini);
}

void vesk_loadprofile() {
  vesk_setconfigdefault("");
  const std::string shared = std::string(vesk_gethomedir()) + "/.vesk/" + kVeskProfileName;
  const std::string data = std::string(vesk_getdatadir()) + "/" + kVeskProfileName;
  const std::string prefs = std::string(vesk_getprefsdir()) + "/" + kVeskProfileName;
  vesk_loadconfigfile(shared.c_str());
  vesk_loadconfigfile(data.c_str());
  vesk_loadconfigfile(prefs.c_str());
}

int vesk_saveprofile(const char* path) {
  std::string target;
  if (path != nullptr) {
    target = path;
  } else {
    // Before the paths are set up there is no preferences directory, and the
    // profile must not land in the root directory instead.
    if (vesk_getprefsdir()[0] == '\0') {
      ErrorLog::printWarning("vesk_saveprofile(): no preferences directory, the user profile is not saved\n");
      return 0;
    }
    target = std::string(vesk_getprefsdir()) + "/" + kVeskProfileName;
  }
  vesk_ini_file* ini = vesk_ini_new(target.c_str(), false);
  vesk_foreachconfig(&addPair, ini);
  int written = vesk_ini_write(ini, nullptr);
  vesk_ini_free(ini);
  if (!written) ErrorLog::printWarning("vesk_saveprofile(): unable to save the user profile %s\n", target.c_str());
  return written;
}
