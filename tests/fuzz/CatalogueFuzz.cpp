// The message catalogue (text/english.txt): read, then every key looked up.

#include "FuzzSupport.h"

#include "util/MessageCatalogue.h"

#include <sstream>

// Reads the bytes as text into a fresh catalogue, then looks up what stands before each line's
// first '='; a line without one is looked up whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string text = qvfuzz::textOf(data, size);
  MessageCatalogue catalogue;
  std::istringstream in(text);
  catalogue.read(in);
  if (!catalogue.empty()) qvfuzz::reachedReader();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) catalogue.find(line.substr(0, line.find('=')));
  return 0;
}
