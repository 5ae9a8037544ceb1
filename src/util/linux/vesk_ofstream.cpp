/*
 * Output stream whose constructors and text overload all lead to one open(), where placeName()
 * settles the path first.
 */
#include "util/linux/vesk_ofstream.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_filenames.h"
#include "util/linux/vesk_paths.h"

namespace {

const char* const kNullDevice = "/dev/null";

}  // namespace

std::string vesk_ofstream::placeName(const char* name) {
  if (!vesk_isallowedfilename(name)) return std::string();
  // Absolute names are answered before the preferences directory is asked for, so they work even
  // while there is none.
  if (name[0] == '/') return name;
  const std::string prefs = vesk_getprefsdir();
  if (prefs.empty()) return kNullDevice;
  return prefs + "/" + name;
}

vesk_ofstream::vesk_ofstream(const char* name, std::ios::openmode mode) { open(name, mode); }

vesk_ofstream::vesk_ofstream(const std::string& name, std::ios::openmode mode) { open(name.c_str(), mode); }

void vesk_ofstream::open(const char* name, std::ios::openmode mode) {
  // A standard file stream refuses to open while it still holds a file, so reusing the object
  // means closing first.
  if (is_open()) close();
  const std::string path = placeName(name);
  if (path.empty()) {
    ErrorLog::printError("Refusing to write the file \"%s\": the name leaves the game's folders.\n",
                         name ? name : "");
    setstate(std::ios::failbit);
    return;
  }
  std::ofstream::open(path, mode | std::ios::out);
}
