/*
 * Opens a file for reading under the name rules: a refused name fails before any file is touched,
 * an absolute name is tried once, and a relative one is tried in each folder until one opens.
 */
#include "util/linux/vesk_ifstream.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_filenames.h"
#include "util/linux/vesk_paths.h"

vesk_ifstream::vesk_ifstream(const char* name, std::ios::openmode mode) { open(name, mode); }

vesk_ifstream::vesk_ifstream(const std::string& name, std::ios::openmode mode) { open(name.c_str(), mode); }

void vesk_ifstream::open(const char* name, std::ios::openmode mode) {
  // A file buffer that is already open refuses a second open, so a reused stream must let go of
  // its old file first.
  if (is_open()) close();
  mode |= std::ios::in;
  if (!vesk_isallowedfilename(name)) {
    ErrorLog::printError("Refusing to read the file \"%s\": the name leaves the game's folders.\n",
                         name ? name : "");
    setstate(std::ios::failbit);
    return;
  }
  if (name[0] == '/') {
    std::ifstream::open(name, mode);
    return;
  }
  // A directory not yet known is skipped rather than read from the root.
  const char* const folders[] = {vesk_getprefsdir(), vesk_getdatadir(), "."};
  for (const char* folder : folders) {
    if (folder[0] == '\0') continue;
    clear();
    std::ifstream::open(std::string(folder) + "/" + name, mode);
    if (is_open()) return;
  }
  setstate(std::ios::failbit);
}
