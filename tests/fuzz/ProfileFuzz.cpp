// The user profile (userprofile.txt): loaded into the configuration list as
// the game loads it at start-up, then saved again. The settings it brought
// are removed afterwards, so that the list does not grow from run to run.

#include "FuzzSupport.h"

#include "util/linux/vesk_config.h"
#include "util/linux/vesk_ini.h"
#include "util/linux/vesk_profile.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string path = qvfuzz::writeScratchFile("userprofile.txt", data, size);
  vesk_loadconfigfile(path.c_str());
  vesk_saveprofile((qvfuzz::scratchFolder() + "/saved.txt").c_str());
  std::vector<std::string> names;
  if (vesk_ini_file* ini = vesk_ini_parse(path.c_str(), true)) {
    if (vesk_ini_iterator* it = vesk_ini_iterate(ini, nullptr)) {
      do {
        const char* key = nullptr;
        const char* value = nullptr;
        if (vesk_ini_iteratorget(it, &key, &value) && key != nullptr) names.emplace_back(key);
      } while (vesk_ini_iteratornext(it));
      vesk_ini_iteratorfree(it);
    }
    vesk_ini_free(ini);
  }
  if (!names.empty()) qvfuzz::reachedReader();
  for (const std::string& name : names) vesk_removeconfig(name.c_str());
  return 0;
}
