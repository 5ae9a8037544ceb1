// cobwrite SOURCE.model OUTPUT.cob   writes the model file and its ".anim"
//                                    companion when the source names animations
// cobwrite --paths SOURCE.model      lists the path of every node
// cobwrite --dump FILE.cob           lists the chunks of any model file

#include "cobwrite/CobDump.h"
#include "cobwrite/CobWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: cobwrite SOURCE.model OUTPUT.cob\n"
               "       cobwrite --paths SOURCE.model\n"
               "       cobwrite --dump FILE.cob\n");
  return 2;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string first = argv[1], second = argv[2];
  if (first == "--dump" || first == "--paths") {
    std::string bytes;
    if (!readFile(second, bytes)) {
      std::fprintf(stderr, "cobwrite: cannot read %s\n", second.c_str());
      return 1;
    }
    if (first == "--dump") {
      std::fputs(CobDump::dump(std::vector<uint8_t>(bytes.begin(), bytes.end())).c_str(), stdout);
      return 0;
    }
    ModelSource source;
    std::string error;
    if (!source.parse(bytes, error)) {
      std::fprintf(stderr, "cobwrite: %s: %s\n", second.c_str(), error.c_str());
      return 1;
    }
    for (const std::string& path : CobWriter::paths(source)) std::printf("%s\n", path.c_str());
    return 0;
  }
  CobWriter writer;
  std::string error;
  const bool ok = writer.writeFiles(first, second, error);
  for (const std::string& warning : writer.warnings()) std::fprintf(stderr, "cobwrite: warning: %s\n", warning.c_str());
  if (!ok) {
    std::fprintf(stderr, "cobwrite: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
