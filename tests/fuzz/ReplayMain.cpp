// The main of a fuzz target built as a plain program: runs every file of
// the folders (and every file) named on the command line through the target
// once, in name order. A missing folder is an error; an empty one is not.
// The replay fails when there were inputs and none of them got past the
// reader's first check (see qvfuzz::reachedReader): the seeds are files the
// game's own tools made, so at least they must reach the reader.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    // Absolute: the targets change the working directory.
    const std::filesystem::path path = std::filesystem::absolute(argv[i]);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      inputs.push_back(path);
    } else if (std::filesystem::is_directory(path, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        // Names starting with a dot (the folder's keep file) are no inputs.
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
      }
    } else {
      std::fprintf(stderr, "replay: no file or folder %s\n", argv[i]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  size_t reached = 0;
  for (const std::filesystem::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    const size_t before = qvfuzz::readerReachCount();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (qvfuzz::readerReachCount() > before) ++reached;
  }
  std::printf("replay: %zu inputs ran, %zu reached the reader\n", inputs.size(), reached);
  if (!inputs.empty() && reached == 0) {
    std::fprintf(stderr, "replay: no input got past the reader's first check\n");
    return 1;
  }
  return 0;
}
