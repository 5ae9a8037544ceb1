// texgen LIST OUTPUT_DIR: writes every texture the list describes into the
// output folder.

#include "texgen/TextureGenerator.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Answers 2 for a wrong command line and 1 when reading, generating or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: texgen LIST OUTPUT_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "texgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<TextureGenerator::Picture> pictures;
  std::string error;
  // Writing starts only once the whole list has been accepted, so a bad line anywhere leaves the
  // output folder untouched.
  if (!TextureGenerator::generate(text.str(), pictures, error) ||
      !TextureGenerator::writeAll(pictures, argv[2], error)) {
    std::fprintf(stderr, "texgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
