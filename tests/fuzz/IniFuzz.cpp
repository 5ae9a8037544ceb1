// INI documents: parsed strictly and leniently, every section and entry
// walked, one value changed and one removed, and the document written back.

#include "FuzzSupport.h"

#include "util/linux/vesk_ini.h"

#include <string>

namespace {

// Takes ownership of the document: every path past the null test ends in vesk_ini_free, so the
// caller must not use the pointer again. A null document, from a parse that gave none, is not
// counted as reached.
void exercise(vesk_ini_file* ini) {
  if (ini == nullptr) return;
  qvfuzz::reachedReader();
  for (const char* section = vesk_ini_firstsection(ini); section != nullptr; section = vesk_ini_nextsection(ini)) {
    const std::string name = section;
    if (vesk_ini_iterator* it = vesk_ini_iterate(ini, name.c_str())) {
      // The entry is read before the iterator moves on, since a fresh iterator already stands on
      // an entry; advancing first would skip it.
      do {
        const char* key = nullptr;
        const char* value = nullptr;
        if (vesk_ini_iteratorget(it, &key, &value) && key != nullptr) vesk_ini_getvalue(ini, name.c_str(), key);
      } while (vesk_ini_iteratornext(it));
      vesk_ini_iteratorfree(it);
    }
  }
  vesk_ini_setvalue(ini, "fuzz", "key", "value");
  vesk_ini_removeentry(ini, "fuzz", "key");
  vesk_ini_write(ini, (qvfuzz::scratchFolder() + "/written.ini").c_str());
  vesk_ini_free(ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string path = qvfuzz::writeScratchFile("fuzz.ini", data, size);
  // Output goes to written.ini, so the second parse still reads the untouched input.
  exercise(vesk_ini_parse(path.c_str(), false));
  exercise(vesk_ini_parse(path.c_str(), true));
  return 0;
}
