// pakbuild ARCHIVE ROOT [PATH...]
//
// Packs the files below ROOT (or only the files and folders PATH... named
// relative to ROOT) into the pak archive ARCHIVE, each member named by its
// path relative to ROOT. An old archive is replaced only when the new one is
// complete.

#include "pakbuild/PakWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage() {
  std::fprintf(stderr, "usage: pakbuild ARCHIVE ROOT [PATH...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string archive = argv[1];
  const std::string root = argv[2];
  std::vector<std::string> paths(argv + 3, argv + argc);
  if (paths.empty()) paths.emplace_back();

  PakWriter writer;
  std::string error;
  for (const std::string& path : paths) {
    if (!writer.addPath(root, path, error)) {
      std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
      return 1;
    }
  }
  if (!writer.write(archive, error)) {
    std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
    return 1;
  }

  std::printf("pakbuild: %zu members in %s\n", writer.memberCount(), archive.c_str());
  return 0;
}
