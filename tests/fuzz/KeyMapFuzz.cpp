// The key map (text/eventmap1.map): read as the game reads it, as a game
// file of the program directory, then described.

#include "FuzzSupport.h"

#include "event/EventMap.h"
#include "event/ParseEMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/text/fuzz.map", data, size);
  event::EventMap map;
  ParseEMap parser;
  parser.load("text/fuzz.map", map);
  if (!qvfuzz::errorLogged("Not a valid file name")) qvfuzz::reachedReader();
  map.describe();
  return 0;
}
