#include "util/linux/vesk_profile.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_ini.h"
#include "util/linux/vesk_keepcopy.h"
#include "util/linux/vesk_paths.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace {

// The profiles read with bad lines that have not been saved over yet.
std::set<std::string>& damagedProfiles() {
  static std::set<std::string> paths;
  return paths;
}

void addPair(const char* name, const char* value, void* user) {
  vesk_ini_setvalue(static_cast<vesk_ini_file*>(user), nullptr, name, value);
}

int insertPair(vesk_ini_file*, const char*, const char* key, const char* value, void*) {
  if (key == nullptr) return 0;
  vesk_insertconfig(key, value);
  return 1;
}

// Keeps the damaged profile as it is on disk beside it, before the first
// save replaces it.
void keepDamagedCopy(const std::string& path) {
  if (damagedProfiles().erase(path) == 0) return;
  vesk_keepdamagedcopy(path, "vesk_saveprofile()", path);
}

struct SaveNotice {
  VeskProfileSaveNotice notice = nullptr;
  int lastFailure = 0;  // errno of the last failed save told; 0 after a success
  // A failure of a save made before anyone listened (the first saves of
  // the start-up), told as soon as a notice is installed.
  int untold = 0;
  std::string untoldPath;
};

SaveNotice& saveNotice() {
  static SaveNotice notice;
  return notice;
}

}  // namespace

void vesk_setprofilesavenotice(VeskProfileSaveNotice notice) {
  SaveNotice& saved = saveNotice();
  saved.notice = notice;
  if (notice == nullptr || saved.untold == 0) return;
  notice(saved.untoldPath.c_str(), std::strerror(saved.untold));
  saved.lastFailure = saved.untold;
  saved.untold = 0;
}

int vesk_loadconfigfile(const char* path) {
  vesk_ini_file* ini = vesk_ini_parse(path, true);
  if (ini == nullptr) return 0;
  // A lenient document matches every section: each one's settings count.
  vesk_ini_foreach(ini, nullptr, &insertPair, nullptr);
  const int bad = vesk_ini_badlinecount(ini);
  for (int index = 0; index < bad; ++index) {
    ErrorLog::printError("vesk_loadconfigfile(): %s", vesk_ini_badline(ini, index));
  }
  if (bad > 0) damagedProfiles().insert(path);
  vesk_ini_free(ini);
  return bad;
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
  keepDamagedCopy(target);
  vesk_ini_file* ini = vesk_ini_new(target.c_str(), false);
  vesk_foreachconfig(&addPair, ini);
  errno = 0;
  const int written = vesk_ini_write(ini, nullptr);
  const int failure = written ? 0 : (errno != 0 ? errno : EIO);
  vesk_ini_free(ini);
  SaveNotice& notice = saveNotice();
  if (written) {
    notice.lastFailure = 0;
    notice.untold = 0;
    return written;
  }
  const char* reason = std::strerror(failure);
  ErrorLog::printWarning("vesk_saveprofile(): unable to save the user profile %s: %s\n", target.c_str(), reason);
  if (notice.notice == nullptr) {
    notice.untold = failure;
    notice.untoldPath = target;
    return written;
  }
  if (failure != notice.lastFailure) notice.notice(target.c_str(), reason);
  notice.lastFailure = failure;
  return written;
}
