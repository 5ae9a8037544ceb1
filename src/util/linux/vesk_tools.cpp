#include "util/linux/vesk_tools.h"

#include "util/linux/vesk_paths.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* kParloxProgram = "vesk_parlox";
constexpr const char* kUpdateProgram = "vesk_update";
constexpr int kMaxArguments = 1024;
constexpr int kCannotRunStatus = 255;  // entries of the argument list, the closing null included

// The argument list handed to a tool: a fixed array, since the support tool
// is started from the crash handler, where nothing should be allocated.
class ToolArguments {
public:
  explicit ToolArguments(const char* program) { add(program); }

  bool add(const char* argument) {
    if (mCount >= kMaxArguments - 1) return false;
    mArgs[mCount++] = const_cast<char*>(argument);
    mArgs[mCount] = nullptr;
    return true;
  }

  void addProductOptions() {
    add("--product_name");
    add(vesk_getproductname());
    add("--product_version");
    add(vesk_getversion());
    add("--product_desc");
    add(vesk_getfullversion());
    add("--product_path");
    add(vesk_getdatadir());
    add("--product_prefs");
    add(vesk_getprefsdir());
    add("--product_cdrom");
    add(vesk_getcdromdir());
  }

  // Replaces the process by the tool; when it cannot be run the process
  // ends.
  [[noreturn]] void run() {
    // A program found along the user's search path never runs with raised
    // privileges.
    if (geteuid() != getuid() && seteuid(getuid()) != 0) {
      // Still raised: refuse rather than start a program of the user's choice.
      fail();
    }
    std::fflush(nullptr);
    execvp(mArgs[0], mArgs);
    fail();
  }

private:
  [[noreturn]] void fail() {
    char line[128];
    int length = std::snprintf(line, sizeof line, "Unable to execute %s - exiting\n", mArgs[0]);
    if (length > 0) {
      ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
      (void)written;
    }
    _exit(kCannotRunStatus);
  }

  char* mArgs[kMaxArguments] = {};
  int mCount = 0;
};

}  // namespace

void vesk_launchparlox(const char* stackTracePath) {
  ToolArguments args(kParloxProgram);
  args.addProductOptions();
  if (stackTracePath != nullptr && stackTracePath[0] != '\0') {
    args.add("--stack_trace");
    args.add(stackTracePath);
  }
  args.run();
}

void vesk_launchupdate(int argc, char** argv) {
  ToolArguments args(kUpdateProgram);
  args.addProductOptions();
  args.add("--");
  for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
    if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "--update") == 0) continue;
    if (!args.add(argv[i])) break;
  }
  args.run();
}
