// Stand-in for the Vesk auto-update tool: there is nothing to download, so it
// reports the installed version as current and starts the game again with the
// command line it was given.

#include "ProductOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  ProductOptions options;
  if (!options.parse(argc, argv, false)) return 2;
  std::printf("Vesk auto-update tool\n");
  options.print();
  std::printf("%s is up to date.\n", options.description.c_str());
  if (options.commandLine.empty()) return 0;

  std::vector<char*> args;
  for (std::string& arg : options.commandLine) args.push_back(arg.data());
  args.push_back(nullptr);
  std::fflush(stdout);
  execvp(args[0], args.data());
  std::fprintf(stderr, "vesk_update: unable to start %s again: %s\n", args[0], std::strerror(errno));
  return 1;
}
