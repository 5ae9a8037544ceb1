// Stand-in for the Vesk Parlox support tool: shows what the game reported
// about itself and, after a crash, the crash report it wrote.

#include "ProductOptions.h"

#include <cstdio>

namespace {

constexpr size_t kMaxReportBytes = 64 * 1024;
constexpr const char* kSupportAddress = "support@vesk.example";

void printReport(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::printf("The crash report %s cannot be read.\n", path.c_str());
    return;
  }
  std::printf("Crash report %s:\n", path.c_str());
  char buffer[4096];
  size_t total = 0;
  size_t count;
  while (total < kMaxReportBytes && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    std::fwrite(buffer, 1, count, stdout);
    total += count;
  }
  std::fclose(file);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  ProductOptions options;
  if (!options.parse(argc, argv, true)) return 2;
  std::printf("Vesk Parlox support tool\n");
  options.print();
  if (!options.stackTrace.empty()) printReport(options.stackTrace);
  std::printf("For help, write to %s with the text above.\n", kSupportAddress);
  return 0;
}
