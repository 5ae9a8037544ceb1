// fuzzseeds FOLDER: writes the seed inputs of the formats whose writers are
// the game's own code into FOLDER/<format>/: INI documents and a user
// profile through the INI writer, list files through the list printer, and
// small Targa images of every pixel depth through the image writer.

#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "template/Kintrovash.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_ini.h"
#include "util/linux/vesk_profile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Each && chain stops at the first value that is refused, so a file is written only when all its
// values were taken. Both documents are freed on either path.
bool writeIni(const std::string& folder) {
  vesk_ini_file* ini = vesk_ini_new((folder + "/settings.ini").c_str(), false);
  bool ok = vesk_ini_setvalue(ini, "display", "width", "640") && vesk_ini_setvalue(ini, "display", "height", "480") &&
            vesk_ini_setvalue(ini, "sound", "volume", "0.75") && vesk_ini_setvalue(ini, "user", "name", "Pilot One") &&
            vesk_ini_write(ini, nullptr);
  vesk_ini_free(ini);
  vesk_ini_file* lenient = vesk_ini_new((folder + "/lenient.ini").c_str(), true);
  // With ok already false nothing is set or written here, but the second document still has to be
  // made and freed.
  ok = ok && vesk_ini_setvalue(lenient, nullptr, "Program_Directory", "/usr/share/games/quintaver") &&
       vesk_ini_setvalue(lenient, "keys", "fire", "space") && vesk_ini_write(lenient, nullptr);
  vesk_ini_free(lenient);
  return ok;
}

// The values go into the process's configuration, which vesk_saveprofile then writes out. The
// saved text is read back, so that the damaged copies start from what the writer really prints.
bool writeProfile(const std::string& folder) {
  vesk_insertconfig("user", "Pilot One");
  vesk_insertconfig("screen", "800x600");
  vesk_insertconfig("fullscreen", "0");
  vesk_insertconfig("music_volume", "0.5");
  const std::string saved = folder + "/userprofile.txt";
  if (vesk_saveprofile(saved.c_str()) != 1) return false;
  // Damaged copies: a line without "=" among good ones, settings under two
  // section headers, and a header that never closes.
  std::ifstream in(saved, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named text.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream broken(folder + "/broken_line.txt", std::ios::binary);
  broken << text.substr(0, text.size() / 2) << "broken\n" << text.substr(text.size() / 2);
  std::ofstream sections(folder + "/sections.txt", std::ios::binary);
  sections << text << "[Video]\nwidth=640\n[Sound]\nvolume=7\n";
  std::ofstream unclosed(folder + "/unclosed_header.txt", std::ios::binary);
  unclosed << "[Video\n" << text;
  return broken.good() && sections.good() && unclosed.good();
}

bool writeList(const std::string& path, const Kintrovash::List& list) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return list.print(out) && out.good();
}

// Three shapes of list: named values of each kind with a list inside, one name repeated, and
// values without names. The strings hold a line break, quotes and a tab, which the printer has to
// write so that they can be read again.
bool writeLists(const std::string& folder) {
  Kintrovash::List parts;
  parts.addInt("wheel", 4);
  parts.addInt("gun", 1);
  Kintrovash::List vehicle;
  vehicle.addString("name", "Buggy");
  vehicle.addList("parts", parts);
  vehicle.addString("code", "line one\nline \"two\"\t");
  vehicle.addFloat("x", -1.5);
  vehicle.addBool("armed", true);
  Kintrovash::List wiring;
  // Three entries share the name "wire". The count starts below zero: i = 0 gives sensor0 with -1,
  // i = 2 gives sensor2 with 1.
  for (int i = 0; i < 3; ++i) {
    Kintrovash::List wire;
    wire.addString("from", "sensor" + std::to_string(i));
    wire.addString("to", "motor");
    wire.addInt("count", i - 1);
    wiring.addList("wire", wire);
  }
  // The largest 32-bit signed integer, and an entry without a name after the named ones.
  wiring.addInt(2147483647);
  Kintrovash::List flat;
  flat.addString("a");
  flat.addInt(-3);
  return writeList(folder + "/vehicle.lst", vehicle) && writeList(folder + "/wiring.lst", wiring) &&
         writeList(folder + "/flat.lst", flat);
}

bool writeImages(const std::string& folder) {
  // The depth is in bytes per pixel, so the 5 by 3 images take 30, 45 and 60 bytes.
  for (int depth : {2, 3, 4}) {
    ImageData image;
    image.colorDepth = depth;
    image.width = 5;
    image.height = 3;
    image.data = new uint8_t[depth * 5 * 3];
    // The cast keeps the low byte, which makes neighbouring bytes differ: i = 6 gives 233, and i =
    // 7 gives 270, stored as 14.
    for (int i = 0; i < depth * 5 * 3; ++i) image.data[i] = static_cast<uint8_t>(i * 37 + 11);
    image.initialized = true;
    if (!Targa::writeTarga((folder + "/small" + std::to_string(depth) + ".tga").c_str(), image)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzzseeds FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  // The folders come first because an output stream does not make missing ones. Folders that
  // already exist are no error.
  for (const char* format : {"ini", "profile", "listfile", "targa"}) {
    std::filesystem::create_directories(root + "/" + format);
  }
  // The first writer that fails stops the rest, and files already written stay. The exit code is
  // then 1, against 2 for a wrong call.
  if (!writeIni(root + "/ini") || !writeProfile(root + "/profile") || !writeLists(root + "/listfile") ||
      !writeImages(root + "/targa")) {
    std::fprintf(stderr, "fuzzseeds: could not write the seeds into %s\n", root.c_str());
    return 1;
  }
  return 0;
}
