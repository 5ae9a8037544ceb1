#ifndef QV_TOOLS_VESK_TOOLS_PRODUCTOPTIONS_H
#define QV_TOOLS_VESK_TOOLS_PRODUCTOPTIONS_H

#include <string>
#include <vector>

// The options the game starts an outside tool with: six "--product_*" pairs,
// optionally "--stack_trace" and a path, and after "--" the game's own
// command line.
struct ProductOptions {
  std::string name;
  std::string version;
  std::string description;
  std::string dataDir;
  std::string prefsDir;
  std::string cdromDir;
  std::string stackTrace;
  std::vector<std::string> commandLine;  // what followed "--"

  // Reads argv; on a malformed or unknown option prints why and answers false.
  bool parse(int argc, char** argv, bool allowStackTrace);
  void print() const;
};

#endif
